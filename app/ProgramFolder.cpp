#include "app/ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <sys/stat.h>

std::string ProgramFolder() {
    return QCoreApplication::applicationDirPath().toStdString();
}

bool IsProgramFolder(const std::string& folder) {
    if (folder.empty() || folder.front() != '/') return false;
    const std::string name = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
    struct stat named = {};
    struct stat running = {};
    return !name.empty() && ::stat((folder + "/" + name).c_str(), &named) == 0 &&
           ::stat("/proc/self/exe", &running) == 0 && named.st_dev == running.st_dev &&
           named.st_ino == running.st_ino;
}
