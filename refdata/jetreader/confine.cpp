#include "refdata/jetreader/confine.h"

#include <seccomp.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <link.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <string>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define KESTRIX_CONFINE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRIX_CONFINE_ASAN 1
#endif
#endif

#ifdef KESTRIX_CONFINE_ASAN
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>

// The sanitizers start an external symbolizer (a new process) for a report; the filter kills a
// process that starts one. Reports keep the addresses, for symbolizing afterwards.
extern "C" const char* __asan_default_options() {
    return "symbolize=0";
}
#endif

namespace tk::refdata::jet {

namespace {

// Rights of Landlock ABIs newer than the system's headers may know.
constexpr std::uint64_t fsTruncate = 1ULL << 14;       // ABI 3
constexpr std::uint64_t fsIoctlDev = 1ULL << 15;       // ABI 5
constexpr std::uint64_t netBindTcp = 1ULL << 0;        // ABI 4
constexpr std::uint64_t netConnectTcp = 1ULL << 1;     // ABI 4
constexpr std::uint64_t scopeAbstractUnix = 1ULL << 0; // ABI 6
constexpr std::uint64_t scopeSignal = 1ULL << 1;       // ABI 6

// struct landlock_ruleset_attr as of ABI 6; older kernels are given the prefix they know.
struct RulesetAttr {
    std::uint64_t handledAccessFs;
    std::uint64_t handledAccessNet;
    std::uint64_t scoped;
};

int landlockAbi() {
    const long abi =
        syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    return abi > 0 ? int(abi) : 0;
}

bool allowRead(int ruleset, const char* path, std::uint64_t access) {
    const int fd = open(path, O_PATH | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    landlock_path_beneath_attr rule{};
    rule.allowed_access = access;
    rule.parent_fd = fd;
    const long r = syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
    close(fd);
    return r == 0;
}

// The folders the character-set converters are loaded from: where the loaded ones lie, and
// GCONV_PATH's.
std::vector<std::string> converterFolders() {
    std::vector<std::string> folders;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            const auto slash = name.rfind('/');
            if (slash != std::string::npos && slash >= 6 &&
                name.compare(slash - 6, 6, "/gconv") == 0) {
                auto& out = *static_cast<std::vector<std::string>*>(data);
                out.push_back(name.substr(0, slash));
            }
            return 0;
        },
        &folders);
    if (const char* extra = std::getenv("GCONV_PATH")) {
        std::string list = extra;
        for (std::size_t at = 0; at <= list.size();) {
            const auto end = std::min(list.find(':', at), list.size());
            if (end > at) {
                folders.push_back(list.substr(at, end - at));
            }
            at = end + 1;
        }
    }
    return folders;
}

bool applyLandlock(const char* database, int abi) {
    std::uint64_t fs =
        LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_READ_FILE |
        LANDLOCK_ACCESS_FS_READ_DIR | LANDLOCK_ACCESS_FS_REMOVE_DIR |
        LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR |
        LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG | LANDLOCK_ACCESS_FS_MAKE_SOCK |
        LANDLOCK_ACCESS_FS_MAKE_FIFO | LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
    if (abi >= 2) {
        fs |= LANDLOCK_ACCESS_FS_REFER;
    }
    if (abi >= 3) {
        fs |= fsTruncate;
    }
    if (abi >= 5) {
        fs |= fsIoctlDev;
    }
    RulesetAttr attr{fs, abi >= 4 ? netBindTcp | netConnectTcp : 0,
                     abi >= 6 ? scopeAbstractUnix | scopeSignal : 0};
    const std::size_t size = abi >= 6 ? sizeof attr : abi >= 4 ? 16 : 8;
    const int ruleset = int(syscall(SYS_landlock_create_ruleset, &attr, size, 0));
    if (ruleset < 0) {
        return false;
    }
    bool ok = allowRead(ruleset, database, LANDLOCK_ACCESS_FS_READ_FILE);
    for (const std::string& folder : converterFolders()) {
        allowRead(ruleset, folder.c_str(), LANDLOCK_ACCESS_FS_READ_FILE);
    }
    ok = ok && syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    close(ruleset);
    return ok;
}

bool setLimit(int resource, rlim_t value) {
    const rlimit limit{value, value};
    return setrlimit(resource, &limit) == 0;
}

// Every descriptor opened from here on is below the lowest free one now plus a few: libmdb
// opens the file once more, the converters their table and module.
rlim_t openFilesLimit() {
    const int lowest = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    if (lowest < 0) {
        return 16;
    }
    close(lowest);
    return rlim_t(lowest) + 8;
}

// `reportFile`: a sanitizer report file is open for writing, and gets room for a report.
bool applyLimits(bool reportFile) {
    bool ok = setLimit(RLIMIT_CORE, 0);
    ok = setLimit(RLIMIT_FSIZE, reportFile ? 1 << 20 : 0) && ok;
    ok = setLimit(RLIMIT_NOFILE, openFilesLimit()) && ok;
    ok = setLimit(RLIMIT_CPU, cpuSecondsLimit) && ok;
#ifndef KESTRIX_CONFINE_ASAN
    ok = setLimit(RLIMIT_AS, addressSpaceLimit) && ok;
#endif
    return ok;
}

constexpr std::uint64_t mapLimit = addressSpaceLimit;

// One argument's test (libseccomp's SCMP_A* macros are C compound literals).
scmp_arg_cmp arg(unsigned index, scmp_compare op, std::uint64_t a, std::uint64_t b = 0) {
    scmp_arg_cmp cmp{};
    cmp.arg = index;
    cmp.op = op;
    cmp.datum_a = a;
    cmp.datum_b = b;
    return cmp;
}

bool applySeccomp(int channel, int reportFd) {
    scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_ERRNO(EPERM));
    if (ctx == nullptr) {
        return false;
    }
    int r = 0;
    const auto allow = [&](int call) { r |= seccomp_rule_add(ctx, SCMP_ACT_ALLOW, call, 0); };
    // Killing the whole process needs Linux 4.14; before, the thread (the reader has one).
    const std::uint32_t killAction = seccomp_api_get() >= 3 ? SCMP_ACT_KILL_PROCESS : SCMP_ACT_KILL;
    const auto kill = [&](int call) { r |= seccomp_rule_add(ctx, killAction, call, 0); };
    // Reading the file, and what libmdb and the C library do around it.
    for (const int call :
         {SCMP_SYS(read),           SCMP_SYS(pread64),      SCMP_SYS(readv),
          SCMP_SYS(lseek),          SCMP_SYS(close),        SCMP_SYS(fstat),
          SCMP_SYS(newfstatat),     SCMP_SYS(brk),          SCMP_SYS(munmap),
          SCMP_SYS(mprotect),       SCMP_SYS(madvise),      SCMP_SYS(futex),
          SCMP_SYS(exit),           SCMP_SYS(exit_group),   SCMP_SYS(rt_sigreturn),
          SCMP_SYS(rt_sigprocmask), SCMP_SYS(rt_sigaction), SCMP_SYS(sigaltstack),
          SCMP_SYS(getpid),         SCMP_SYS(gettid),       SCMP_SYS(clock_gettime),
          SCMP_SYS(sched_yield)}) {
        allow(call);
    }
    // Memory, in pieces no larger than the address space limit allows.
    r |= seccomp_rule_add(ctx, SCMP_ACT_ALLOW, SCMP_SYS(mmap), 1, arg(1, SCMP_CMP_LE, mapLimit));
    r |= seccomp_rule_add(ctx, SCMP_ACT_ALLOW, SCMP_SYS(mremap), 1, arg(2, SCMP_CMP_LE, mapLimit));
    // Opening for reading only (libmdb opens the file by name, the converters their modules).
    r |= seccomp_rule_add(ctx, SCMP_ACT_ALLOW, SCMP_SYS(openat), 1,
                          arg(2, SCMP_CMP_MASKED_EQ,
                              std::uint64_t(O_ACCMODE | O_CREAT | O_TRUNC | O_APPEND | O_TMPFILE),
                              0));
    // Writing the record stream, and libmdb's messages to /dev/null.
    for (const int fd : {channel, STDOUT_FILENO, STDERR_FILENO, reportFd}) {
        if (fd >= 0) {
            r |= seccomp_rule_add(ctx, SCMP_ACT_ALLOW, SCMP_SYS(write), 1,
                                  arg(0, SCMP_CMP_EQ, std::uint64_t(fd)));
        }
    }
    // The second step's filter (a filter can only take rights away).
    r |= seccomp_rule_add(ctx, SCMP_ACT_ALLOW, SCMP_SYS(seccomp), 2,
                          arg(0, SCMP_CMP_EQ, std::uint64_t(SECCOMP_SET_MODE_FILTER)),
                          arg(1, SCMP_CMP_EQ, 0));
    // abort() signals the process itself, and only itself.
    r |= seccomp_rule_add(ctx, SCMP_ACT_ALLOW, SCMP_SYS(tgkill), 1,
                          arg(0, SCMP_CMP_EQ, std::uint64_t(getpid())));
    // What only code brought in by a crafted file would do: start programs or processes, reach
    // the network or other processes. Killed rather than refused.
    for (const int call : {SCMP_SYS(execve),
                           SCMP_SYS(execveat),
                           SCMP_SYS(fork),
                           SCMP_SYS(vfork),
                           SCMP_SYS(clone),
                           SCMP_SYS(clone3),
                           SCMP_SYS(ptrace),
                           SCMP_SYS(process_vm_readv),
                           SCMP_SYS(process_vm_writev),
                           SCMP_SYS(socket),
                           SCMP_SYS(socketpair),
                           SCMP_SYS(connect),
                           SCMP_SYS(bind),
                           SCMP_SYS(listen),
                           SCMP_SYS(accept),
                           SCMP_SYS(accept4),
                           SCMP_SYS(sendto),
                           SCMP_SYS(sendmsg),
                           SCMP_SYS(sendmmsg),
                           SCMP_SYS(io_uring_setup),
                           SCMP_SYS(bpf),
                           SCMP_SYS(perf_event_open)}) {
        kill(call);
    }
    r |= seccomp_attr_set(ctx, SCMP_FLTATR_CTL_NNP, 0); // set by the caller
    const bool ok = r == 0 && seccomp_load(ctx) == 0;
    seccomp_release(ctx);
    return ok;
}

// Under the sanitizers: the leak check runs now (at exit it would need new processes), and
// reports go to the file log_path names, opened now.
int prepareSanitizers() {
#ifdef KESTRIX_CONFINE_ASAN
    __lsan_do_leak_check();
    __sanitizer_sandbox_on_notify(nullptr);
    if (const char* path = __sanitizer_get_report_path(); path != nullptr && *path != '\0' &&
                                                          std::strcmp(path, "stderr") != 0 &&
                                                          std::strcmp(path, "stdout") != 0) {
        // The path has the process number added already.
        const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0640);
        if (fd >= 0) {
            __sanitizer_set_report_fd(reinterpret_cast<void*>(std::intptr_t(fd)));
        }
        return fd;
    }
#endif
    return -1;
}

// Kept open for the process's life, so that the module stays loaded and its folder known.
iconv_t westernConverter = iconv_t(-1);

} // namespace

Confinement confine(const char* database, int channel, Layers layers) {
    Confinement done;
    const int reportFd = prepareSanitizers();
    if (westernConverter == iconv_t(-1)) {
        westernConverter = iconv_open("UTF-8", "CP1252");
    }
    if (layers.limits) {
        done.limits = applyLimits(reportFd >= 0);
    }
    // Landlock and seccomp need it too.
    if (layers.noNewPrivileges || layers.landlock || layers.seccomp) {
        done.noNewPrivileges = prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0;
    }
    if (layers.landlock && done.noNewPrivileges) {
        const int abi = landlockAbi();
        if (abi > 0 && applyLandlock(database, abi)) {
            done.landlockAbi = abi;
        }
    }
    if (layers.seccomp && done.noNewPrivileges) {
        done.seccomp = applySeccomp(channel, reportFd);
    }
    return done;
}

bool forbidOpening(Layers layers) {
    if (!layers.seccomp) {
        return false;
    }
    // A second filter: the kernel applies both, the stricter answer wins.
    scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_ALLOW);
    if (ctx == nullptr) {
        return false;
    }
    int r = 0;
    r |= seccomp_rule_add(ctx, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(openat), 0);
    for (const int call : {SCMP_SYS(mmap), SCMP_SYS(mprotect)}) {
        r |= seccomp_rule_add(
            ctx, SCMP_ACT_ERRNO(EPERM), call, 1,
            arg(2, SCMP_CMP_MASKED_EQ, std::uint64_t(PROT_EXEC), std::uint64_t(PROT_EXEC)));
    }
    r |= seccomp_attr_set(ctx, SCMP_FLTATR_CTL_NNP, 0);
    const bool ok = r == 0 && seccomp_load(ctx) == 0;
    seccomp_release(ctx);
    return ok;
}

} // namespace tk::refdata::jet
