// A later start's request to the running copy: the line it sends, and what
// the running copy takes from whatever arrives on its socket; and what a
// signal leaves of the copy's files.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QUuid>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../menu/FileSizeLimit.h"
#include "MenuTestSupport.h"
#include "menu/RaiseMessenger.h"
#include "menu/SingleInstance.h"
#include "menu/TemporaryFile.h"
#include "menu/TerminationCleanup.h"

namespace {

struct RequestCase {
    const char* line;
    std::optional<QString> token;  // nothing: not a request
};

TEST(HandOver, RequestLinesAreReadSafely) {
    const QString longToken(256, QLatin1Char('t'));
    const RequestCase cases[] = {
        {"raise\n", QString()},  // an earlier version's request: raised, no token
        {"raise abc_123-XYZ.:=\n", QStringLiteral("abc_123-XYZ.:=")},
        {"raise a b\n", QString()},      // a space inside: dropped, raise anyway
        {"raise \x01tok\n", QString()},  // control byte
        {"raise t\xc3\xa9\n", QString()},
        {"raise\n\n", std::nullopt},
        {"raise", std::nullopt},  // not a whole line
        {"raised\n", std::nullopt},
        {"lower tok\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const RequestCase& c : cases) {
        EXPECT_EQ(menu::ParseRaiseRequest(QByteArray(c.line)), c.token) << c.line;
    }
    EXPECT_EQ(menu::ParseRaiseRequest(menu::RaiseRequest(longToken)), QString()) << "longer than any token";
    EXPECT_EQ(menu::ParseRaiseRequest(menu::RaiseRequest(longToken.left(255))), longToken.left(255));
}

// Runs ask on a thread of its own while this thread serves the listener.
bool AskWhileServing(const std::function<bool()>& ask) {
    bool answered = false;
    QThread* asker = QThread::create([&] { answered = ask(); });
    asker->start();
    QElapsedTimer waited;
    waited.start();
    while (!asker->isFinished() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    asker->wait();
    delete asker;
    return answered;
}

void ServeFor(int ms) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// Whether the listener closes fd's connection within ms while this thread serves it.
bool ClosedWhileServing(int fd, int ms) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        char byte = 0;
        const ssize_t read = ::recv(fd, &byte, 1, MSG_DONTWAIT);
        if (read == 0 || (read < 0 && errno == ECONNRESET)) return true;
        QThread::msleep(10);
    }
    return false;
}

// A client of the socket that is not a later start: it sends bytes and stays.
int Stranger(const QString& path, const QByteArray& bytes) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
        << path.toStdString();
    EXPECT_EQ(::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL), ssize_t(bytes.size()));
    return fd;
}

// Sets (or, for nullptr, unsets) an environment variable while it lives.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        value ? qputenv(name, value) : qunsetenv(name);
    }
    ~ScopedEnv() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }

private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

TEST(HandOver, TheSocketIsInTheRuntimeFolderOrTmpWhateverTmpdirSays) {
    const QString name = QStringLiteral("tilebash-0123456789abcdef0123456789abcdef");
    // Qt takes a TMPDIR only where it exists.
    const menu_test::TempFolder tmp;
    const std::string shortTmp = tmp.Path();
    const std::string longTmp = tmp.File(std::string(90, 't'));
    std::filesystem::create_directory(longTmp);
    const std::string longRuntime =
        "/run/" + std::string(52, 'r');  // the name and "-XXXXXX/s" would not fit
    struct Case {
        const char* runtime;
        const char* tmpdir;
        QString path;
        QString earlier;
    };
    const Case cases[] = {
        {"/run/user/1000", shortTmp.c_str(), "/run/user/1000/" + name,
         QString::fromStdString(shortTmp) + "/" + name},
        {nullptr, longTmp.c_str(), "/tmp/" + name, QString::fromStdString(longTmp) + "/" + name},
        {"run/user/1000", nullptr, "/tmp/" + name,
         "/tmp/" + name},  // a relative folder is no runtime folder
        {longRuntime.c_str(), nullptr, "/tmp/" + name, "/tmp/" + name},
    };
    for (const Case& c : cases) {
        const ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime);
        const ScopedEnv tmpdir("TMPDIR", c.tmpdir);
        EXPECT_EQ(menu::RaiseSocketPath(name), c.path) << (c.runtime ? c.runtime : "(unset)");
        EXPECT_EQ(menu::EarlierRaiseSocketPath(name), c.earlier) << (c.tmpdir ? c.tmpdir : "(unset)");
    }
}

TEST(HandOver, TheTokenCrossesTheSocketAndTheAskerHearsTheAnswer) {
    menu_test::EnsureApplication();
    const QString server = QStringLiteral("tilebash-test-") + QUuid::createUuid().toString(QUuid::Id128);
    // A long TMPDIR, which a socket's path could not hold, plays no part.
    const menu_test::TempFolder runtimeFolder;
    const ScopedEnv runtime("XDG_RUNTIME_DIR", runtimeFolder.Path().c_str());
    const ScopedEnv tmpdir("TMPDIR", ("/var/tmp/" + std::string(120, 't')).c_str());
    const QString path = QString::fromStdString(runtimeFolder.File(server.toStdString()));
    EXPECT_FALSE(menu::AskToRaise(server, {})) << "nobody listens yet";
    // A socket file left by a killed copy is taken over.
    QFile leftover(path);
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    menu::RaiseListener listener;
    QStringList received;
    ASSERT_EQ(listener.Listen(server, [&received](const QString& token) { received << token; }), path);
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "only this user may ask";

    // Strangers neither stop nor delay a later start: one silent, one
    // sending a line longer than any request, which is dropped unanswered.
    const int silent = Stranger(path, "rai");
    const int endless = Stranger(path, QByteArray(300, 'x'));
    EXPECT_TRUE(AskWhileServing([&] {
        return menu::AskToRaise(server, QStringLiteral("launcher-token_1")) && menu::AskToRaise(server, {});
    }));
    EXPECT_EQ(received, QStringList({QStringLiteral("launcher-token_1"), QString()}));
    EXPECT_TRUE(ClosedWhileServing(endless, 1000)) << "the endless line's connection is closed";
    char byte = 0;
    EXPECT_EQ(::recv(silent, &byte, 1, MSG_DONTWAIT), -1) << "a silent asker is given time";
    EXPECT_TRUE(ClosedWhileServing(silent, 6000)) << "but not for ever";
    ::close(silent);
    ::close(endless);

    listener.Close();
    EXPECT_FALSE(QFile::exists(path)) << "closing removes the socket";
    EXPECT_FALSE(menu::AskToRaise(server, {}));
}

// An earlier version's copy, listening in the temporary folder, is asked
// too; a socket another user put there is neither told the token nor believed.
TEST(HandOver, AnEarlierVersionsSocketIsAskedButNotAnotherUsers) {
    if (::geteuid() != 0) GTEST_SKIP() << "making another user's socket needs root";
    const QString server = QStringLiteral("tilebash-test-") + QUuid::createUuid().toString(QUuid::Id128);
    const menu_test::TempFolder runtimeFolder;
    const ScopedEnv runtime("XDG_RUNTIME_DIR", runtimeFolder.Path().c_str());
    const QByteArray path = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + server);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    for (const uid_t user : {::geteuid(), uid_t(65534)}) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        // The listener answers "ok" to whatever comes; its status says whether a line came.
        const pid_t child = ::fork();
        if (child == 0) {
            const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (::setresgid(user, user, user) != 0 || ::setresuid(user, user, user) != 0 ||
                ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
                ::listen(s, 1) != 0)
                ::_exit(2);
            (void)!::write(ready[1], "r", 1);
            const int c = ::accept(s, nullptr, nullptr);
            char line[64];
            const ssize_t n = ::recv(c, line, sizeof line, 0);
            (void)!::send(c, "ok\n", 3, MSG_NOSIGNAL);
            ::_exit(n > 0 ? 1 : 0);
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the listener of uid " << user << " did not start";
        ::close(ready[0]);
        const bool mine = user == ::geteuid();
        EXPECT_EQ(menu::AskToRaise(server, QStringLiteral("launcher-token_1")), mine) << user;
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::unlink(path.constData());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == (mine ? 1 : 0))
            << "the token's way, uid " << user;
    }
}

TEST(HandOver, AnAskerWaitsWhileTheListenerHasNoDescriptorLeft) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' own checks need descriptors, and this takes them all";
#endif
    menu_test::EnsureApplication();
    const QString server = QStringLiteral("tilebash-test-") + QUuid::createUuid().toString(QUuid::Id128);
    menu::RaiseListener listener;
    int raised = 0;
    const QString path = listener.Listen(server, [&raised](const QString&) { ++raised; });
    ASSERT_FALSE(path.isEmpty());
    const int asker = Stranger(path, menu::RaiseRequest({}));
    rlimit usual{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &usual), 0);
    rlimit tight = usual;
    tight.rlim_cur = rlim_t(asker) + 1;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    std::vector<int> taken;  // every descriptor below the limit
    for (int fd = ::dup(asker); fd >= 0; fd = ::dup(asker)) taken.push_back(fd);
    ServeFor(300);
    for (const int fd : taken) ::close(fd);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &usual), 0);
    EXPECT_EQ(raised, 0);
    // Listening goes on: the asker is answered once a descriptor is free.
    QElapsedTimer waited;
    waited.start();
    while (raised == 0 && waited.elapsed() < 5000) ServeFor(20);
    EXPECT_EQ(raised, 1);
    char answer[4] = {};
    EXPECT_EQ(::recv(asker, answer, sizeof answer, MSG_DONTWAIT), 3);
    EXPECT_STREQ(answer, "ok\n");
    ::close(asker);
}

TEST(HandOver, ACopyRunningWithoutItsLockIsStillAskedSoNoSecondCopyRuns) {
    menu_test::EnsureApplication();
    const menu_test::TempFolder table;
    const menu_test::TempFolder runtimeFolder;
    const ScopedEnv runtime("XDG_RUNTIME_DIR", runtimeFolder.Path().c_str());
    const QString folder = QString::fromStdString(table.Path());
    QStringList raised;
    std::optional<int> first = -1;
    std::optional<int> second = -1;
    {
        const menu_test::FileSizeLimit full(0);  // the lock file's line does not fit, as on a full disk
        menu::SingleInstance running(folder);
        first = running.ClaimOrHandOver([&raised](const QString& token) { raised << token; }, {});
        menu::SingleInstance later(folder);
        EXPECT_TRUE(AskWhileServing([&] {
            second = later.ClaimOrHandOver({}, QStringLiteral("tok"));
            return true;
        }));
    }
    EXPECT_EQ(first, std::nullopt) << "the game runs without the lock";
    EXPECT_EQ(second, 0) << "the later start hands over";
    EXPECT_EQ(raised, QStringList{QStringLiteral("tok")});
    EXPECT_EQ(menu_test::EntryCount(table.Path()), 0) << "no lock file is left";
}

TEST(Termination, ASignalMidSaveTakesTheSavesTemporaryFileAlongWithTheLock) {
    menu_test::TempFolder folder;
    const std::string lock = folder.File("tilebash.lock");
    ::close(::open(lock.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
    EXPECT_EXIT(
        {
            menu::RemoveOnTermination(QString::fromStdString(lock), {});
            std::string temporary = folder.File("highscore.txt.XXXXXX");
            if (menu::MakeTemporaryFile(temporary, O_CLOEXEC) < 0) std::_Exit(3);
            ::raise(SIGTERM);
            std::_Exit(4);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(menu_test::EntryCount(folder.Path()), 0);
}

}  // namespace
