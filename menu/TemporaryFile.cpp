#include "menu/TemporaryFile.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace menu {
namespace {

// A signal may come at any moment: its first byte is written last and
// cleared first, so the handler sees either no name or a whole template.
char gPath[4096];

}  // namespace

int MakeTemporaryFile(std::string& path, int flags) {
    if (path.empty() || path.size() >= sizeof gPath) return ::mkostemp(path.data(), flags);
    std::memcpy(gPath + 1, path.c_str() + 1, path.size());  // with its '\0'
    std::atomic_signal_fence(std::memory_order_seq_cst);
    gPath[0] = path[0];
    std::atomic_signal_fence(std::memory_order_seq_cst);
    const int fd = ::mkostemp(gPath, flags);
    path.assign(gPath);
    if (fd < 0) ForgetTemporaryFile();
    return fd;
}

void ForgetTemporaryFile() {
    gPath[0] = '\0';
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void RemoveTemporaryFile() {
    if (gPath[0] != '\0') ::unlink(gPath);
}

}  // namespace menu
