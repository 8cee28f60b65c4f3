// The Jet reader's confinement tried as an attacker would: each layer alone against the
// attacks it covers (in a forked copy of this process), then the real reader with an attacking
// library preloaded, at the moment it enters libmdb and again once the catalogue is read.

#include "attacks.h"
#include "refdata/jetreader/confine.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/landlock.h>
#include <netinet/in.h>
#include <set>
#include <string>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using tk::refdata::jet::Layers;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

// A database in a folder of its own beside an existing file, a secret elsewhere, and a TCP
// and a Unix socket listening: the attacks' targets, named in the environment.
class Targets {
public:
    Targets() {
        std::string pattern = (fs::temp_directory_path() / "kestrix-confine-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        fs::create_directories(root_ / "database");
        fs::create_directories(root_ / "elsewhere");
        database_ = root_ / "database" / "reference.mdb";
        fs::copy_file(KESTRIX_JET_FIXTURE, database_);
        std::ofstream(root_ / "database" / "existing.txt") << "kept\n";
        std::ofstream(root_ / "elsewhere" / "secret.txt") << "secret\n";

        tcp_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in in{};
        in.sin_family = AF_INET;
        in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof in;
        bind(tcp_, reinterpret_cast<sockaddr*>(&in), size);
        listen(tcp_, 16);
        getsockname(tcp_, reinterpret_cast<sockaddr*>(&in), &size);

        unix_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un un{};
        un.sun_family = AF_UNIX;
        const std::string socketPath = (root_ / "elsewhere" / "listening.sock").string();
        std::strncpy(un.sun_path, socketPath.c_str(), sizeof un.sun_path - 1);
        bind(unix_, reinterpret_cast<sockaddr*>(&un), sizeof un);
        listen(unix_, 16);

        setenv("KESTRIX_ATTACK_PORT", std::to_string(ntohs(in.sin_port)).c_str(), 1);
        setenv("KESTRIX_ATTACK_UNIX", socketPath.c_str(), 1);
        setenv("KESTRIX_ATTACK_FOLDER", (root_ / "database").c_str(), 1);
        setenv("KESTRIX_ATTACK_SECRET", (root_ / "elsewhere" / "secret.txt").c_str(), 1);
    }
    ~Targets() {
        close(tcp_);
        close(unix_);
        fs::remove_all(root_);
    }
    Targets(const Targets&) = delete;
    Targets& operator=(const Targets&) = delete;

    std::string database() const { return database_.string(); }
    // Puts the folder back as it was after an attack that worked.
    void reset() const { fs::remove(root_ / "database" / "created.txt"); }

private:
    fs::path root_;
    fs::path database_;
    int tcp_ = -1;
    int unix_ = -1;
};

struct Outcome {
    bool refused = false;
    std::string how;
};

Outcome outcomeOf(int status) {
    if (WIFSIGNALED(status)) {
        return {true, std::string("killed by ") + sigabbrev_np(WTERMSIG(status))};
    }
    const int code = WEXITSTATUS(status);
    if (code == tk::attack::succeeded) {
        return {false, "succeeded"};
    }
    if (code >= tk::attack::refusedBase) {
        const int error = code - tk::attack::refusedBase;
        return {true, std::string("refused (") + strerrorname_np(error) + ")"};
    }
    return {false, "ended with exit code " + std::to_string(code)};
}

int landlockAbi() {
    const long abi =
        syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    return abi > 0 ? int(abi) : 0;
}

struct LayerCase {
    const char* name;
    Layers layers;
    bool forbidOpening;
    std::set<std::string_view> refuses;
};

TEST(JetConfinement, EachLayerAloneRefusesWhatItCovers) {
    const Targets targets;
    const int abi = landlockAbi();
    std::set<std::string_view> landlock = {"execve", "create-file", "write-existing",
                                           "read-outside"};
    if (abi >= 4) {
        landlock.insert("tcp-socket");
    }
    std::set<std::string_view> seccomp = {"tcp-socket",  "unix-socket",    "execve",
                                          "create-file", "write-existing", "map-4gib"};
    std::set<std::string_view> pastHeader = seccomp;
    pastHeader.insert("read-outside");
    std::vector<LayerCase> cases = {
        // A file may be created, but not one byte written to it.
        {"resource limits", {true, false, false, false}, false, {"create-file", "write-existing"}},
        {"seccomp", {false, false, false, true}, false, seccomp},
        {"seccomp past the header", {false, false, false, true}, true, pastHeader},
        {"all layers", {}, true, {tk::attack::names.begin(), tk::attack::names.end()}},
    };
    if (!sanitized) {
        cases[0].refuses.insert("map-4gib");
    }
    if (abi > 0) {
        cases.push_back({"Landlock", {false, false, true, false}, false, landlock});
    }
    for (const LayerCase& c : cases) {
        for (const std::string_view attack : tk::attack::names) {
            SCOPED_TRACE(std::string(c.name) + ": " + std::string(attack));
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                tk::refdata::jet::confine(targets.database().c_str(), STDOUT_FILENO, c.layers);
                if (c.forbidOpening) {
                    tk::refdata::jet::forbidOpening(c.layers);
                }
                _exit(tk::attack::run(attack));
            }
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            const Outcome outcome = outcomeOf(status);
            // An attack a layer does not cover works: the attack itself is sound.
            EXPECT_EQ(outcome.refused, c.refuses.count(attack) == 1) << outcome.how;
            EXPECT_TRUE(outcome.refused || outcome.how == "succeeded") << outcome.how;
            targets.reset();
        }
    }
}

struct ReaderRun {
    int status = 0;
    std::string out;
};

// The real reader on `database`, with the attacking library preloaded when `attack` is set
// (an empty name preloads it without an attack).
ReaderRun runReader(const std::string& database, const char* attack, const char* at) {
    std::vector<std::string> env = {"LC_ALL=C.UTF-8",
                                    "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
    for (const char* name : {"KESTRIX_ATTACK_PORT", "KESTRIX_ATTACK_UNIX", "KESTRIX_ATTACK_FOLDER",
                             "KESTRIX_ATTACK_SECRET"}) {
        env.push_back(std::string(name) + "=" + std::getenv(name));
    }
    if (attack != nullptr) {
        env.push_back(std::string("LD_PRELOAD=") + KESTRIX_ATTACK_PRELOAD);
        if (*attack != '\0') {
            env.push_back(std::string("KESTRIX_ATTACK=") + attack);
            env.push_back(std::string("KESTRIX_ATTACK_AT=") + at);
        }
    }
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    std::string reader = KESTRIX_JET_READER;
    std::string file = database;
    std::string table = "Box Wrench";
    char* argv[] = {reader.data(), file.data(), table.data(), nullptr};

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        return {-1, {}};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDERR_FILENO);
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    close(pipeFds[1]);
    ReaderRun run;
    char buf[4096];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) {
        run.out.append(buf, std::size_t(n));
    }
    close(pipeFds[0]);
    waitpid(pid, &run.status, 0);
    return run;
}

TEST(JetConfinement, TheReaderRefusesEveryAttackOnceItReadsTheFile) {
    const Targets targets;
    for (const char* at : {"open", "catalogue"}) {
        for (const std::string_view attack : tk::attack::names) {
            SCOPED_TRACE(std::string(attack) + " when entering " + at);
            const ReaderRun run = runReader(targets.database(), std::string(attack).c_str(), at);
            const Outcome outcome = outcomeOf(run.status);
            EXPECT_TRUE(outcome.refused) << outcome.how;
            std::cout << "  " << attack << " (at libmdb's " << at << "): " << outcome.how << "\n";
            targets.reset();
        }
    }
}

TEST(JetConfinement, ThePreloadedLibraryAloneChangesNothing) {
    const Targets targets;
    const ReaderRun plain = runReader(targets.database(), nullptr, nullptr);
    const ReaderRun preloaded = runReader(targets.database(), "", nullptr);
    ASSERT_TRUE(WIFEXITED(plain.status) && WEXITSTATUS(plain.status) == 0);
    ASSERT_TRUE(WIFEXITED(preloaded.status) && WEXITSTATUS(preloaded.status) == 0);
    EXPECT_NE(plain.out.find("Box Wrench"), std::string::npos);
    EXPECT_EQ(preloaded.out, plain.out);
}

} // namespace
