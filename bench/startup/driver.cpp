// startup-bench [-n RUNS] [-C FOLDER] PROGRAM [-C FOLDER] FLOOR
//
// Starts PROGRAM and FLOOR alternately RUNS times each (after one warm-up run of each), each in
// the FOLDER named before it (default: the current one), under the offscreen platform unless
// QT_QPA_PLATFORM is set. Each child prints the CLOCK_MONOTONIC time of its first paint and exits.
// Reports the median time from start to first paint, the ratio PROGRAM / FLOOR and the median peak
// resident memory (wait4 ru_maxrss).

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct Sample {
    double paintMs = 0;
    double rssMiB = 0;
};

long long nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

bool runOnce(const std::string& program, const std::string& folder, Sample& sample) {
    int out[2];
    if (pipe(out) != 0)
        return false;
    const long long start = nowNs();
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        // The toolkit's start-up chatter is not what is measured.
        if (const int quiet = open("/dev/null", O_WRONLY); quiet >= 0)
            dup2(quiet, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        if (!folder.empty() && chdir(folder.c_str()) != 0)
            _exit(126);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(out[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
        if (got > 0)
            text.append(buffer, std::size_t(got));
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not end cleanly (status %d)\n", program.c_str(), status);
        return false;
    }
    const long long painted = std::atoll(text.c_str());
    if (painted <= start) {
        std::fprintf(stderr, "%s printed no paint time\n", program.c_str());
        return false;
    }
    sample.paintMs = double(painted - start) / 1e6;
    sample.rssMiB = double(usage.ru_maxrss) / 1024.0;
    return true;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/')
        return path;
    char here[4096];
    return getcwd(here, sizeof here) ? std::string(here) + "/" + path : path;
}

} // namespace

int main(int argc, char* argv[]) {
    int runs = 30;
    std::string folder;
    std::vector<std::string> programs;
    // The same program against itself on another database: each runs in its own folder.
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-n" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "-C" && i + 1 < argc)
            folder = argv[++i];
        else {
            programs.push_back(absolute(arg));
            folders.push_back(folder);
        }
    }
    if (programs.size() != 2) {
        std::fprintf(stderr, "usage: %s [-n RUNS] [-C FOLDER] PROGRAM [-C FOLDER] FLOOR\n",
                     argv[0]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    std::vector<Sample> samples[2];
    Sample warmUp;
    for (std::size_t p = 0; p < 2; ++p) {
        if (!runOnce(programs[p], folders[p], warmUp))
            return 1;
    }
    for (int r = 0; r < runs; ++r) {
        for (std::size_t p = 0; p < 2; ++p) {
            Sample s;
            if (!runOnce(programs[p], folders[p], s))
                return 1;
            samples[p].push_back(s);
        }
    }

    double paint[2];
    double rss[2];
    for (std::size_t p = 0; p < 2; ++p) {
        std::vector<double> ms;
        std::vector<double> mib;
        for (const Sample& s : samples[p]) {
            ms.push_back(s.paintMs);
            mib.push_back(s.rssMiB);
        }
        paint[p] = median(ms);
        rss[p] = median(mib);
        std::printf("%-8s median to first paint %7.1f ms (min %.1f, max %.1f), peak RSS %.1f MiB\n",
                    p == 0 ? "program" : "floor", paint[p], *std::min_element(ms.begin(), ms.end()),
                    *std::max_element(ms.begin(), ms.end()), rss[p]);
    }
    std::printf("runs %d each, platform %s\n", runs, std::getenv("QT_QPA_PLATFORM"));
    std::printf("ratio program / floor: %.2f (target <= 1.30)\n", paint[0] / paint[1]);
    std::printf("memory above floor: %.1f MiB (target <= 12)\n", rss[0] - rss[1]);
    return 0;
}
