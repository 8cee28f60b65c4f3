// jet-start-bench [-n RUNS] [FILE TABLE...]
//
// Reads FILE's TABLEs (default: the Jet 4 fixture's "Box Wrench") with the confined Jet reader
// and with the same reader unconfined, alternately RUNS times each after a warm-up of each, as
// the program starts it (LC_ALL=C.UTF-8, output through a pipe). Reports each one's median wall
// time from start to exit and CPU time (user and system, from wait4), and the medians of the
// differences of neighbouring pairs, which hold when the machine's speed drifts during the run.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

long long nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

struct Sample {
    double wallMs = -1; // negative when the run failed
    double cpuMs = 0;
};

double ms(const timeval& t) {
    return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
}

// From start to exit with all output read.
Sample runOnce(const char* reader, const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) {
        return {};
    }
    std::vector<char*> argv{const_cast<char*>(reader)};
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    char locale[] = "LC_ALL=C.UTF-8";
    char* envp[] = {locale, nullptr};
    const long long start = nowNs();
    const pid_t pid = fork();
    if (pid < 0) {
        return {};
    }
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execve(reader, argv.data(), envp);
        _exit(127);
    }
    close(out[1]);
    char buf[65536];
    std::size_t bytes = 0;
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
        bytes += std::size_t(n);
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double wall = double(nowNs() - start) / 1e6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || bytes == 0) {
        return {};
    }
    return {wall, ms(usage.ru_utime) + ms(usage.ru_stime)};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 != 0 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 100;
    int i = 1;
    if (i + 1 < argc && std::strcmp(argv[i], "-n") == 0) {
        runs = std::max(1, std::atoi(argv[i + 1]));
        i += 2;
    }
    std::vector<std::string> args(argv + i, argv + argc);
    if (args.empty()) {
        args = {KESTRIX_FIXTURES_DIR "/Tolvane-Kestrix-jet4.mdb", "Box Wrench"};
    }
    const char* confined = KESTRIX_JET_READER;
    const char* unconfined = KESTRIX_JET_UNCONFINED;
    if (runOnce(confined, args).wallMs < 0 || runOnce(unconfined, args).wallMs < 0) {
        std::fprintf(stderr, "jet-start-bench: a reader failed on %s\n", args[0].c_str());
        return 1;
    }
    std::vector<Sample> a;
    std::vector<Sample> b;
    for (int r = 0; r < runs; ++r) {
        // Which one goes first alternates too.
        const bool confinedFirst = r % 2 == 0;
        const Sample first = runOnce(confinedFirst ? confined : unconfined, args);
        const Sample second = runOnce(confinedFirst ? unconfined : confined, args);
        if (first.wallMs < 0 || second.wallMs < 0) {
            std::fprintf(stderr, "jet-start-bench: a run failed\n");
            return 1;
        }
        a.push_back(confinedFirst ? first : second);
        b.push_back(confinedFirst ? second : first);
    }
    const auto column = [](const std::vector<Sample>& v, double Sample::*field) {
        std::vector<double> out;
        for (const Sample& s : v) {
            out.push_back(s.*field);
        }
        return out;
    };
    const auto added = [&](double Sample::*field) {
        std::vector<double> out;
        for (std::size_t i = 0; i < a.size(); ++i) {
            out.push_back(a[i].*field - b[i].*field);
        }
        return median(out);
    };
    std::printf("file %s, %d runs each, alternating\n", args[0].c_str(), runs);
    std::printf("RESULT confined_median_ms %.3f\n", median(column(a, &Sample::wallMs)));
    std::printf("RESULT unconfined_median_ms %.3f\n", median(column(b, &Sample::wallMs)));
    std::printf("RESULT added_median_ms %.3f\n", added(&Sample::wallMs));
    std::printf("RESULT confined_cpu_median_ms %.3f\n", median(column(a, &Sample::cpuMs)));
    std::printf("RESULT unconfined_cpu_median_ms %.3f\n", median(column(b, &Sample::cpuMs)));
    std::printf("RESULT added_cpu_median_ms %.3f\n", added(&Sample::cpuMs));
    return 0;
}
