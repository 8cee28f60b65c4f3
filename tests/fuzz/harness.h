#pragma once
// What every fuzz target shares: a failed property stops the run, so libFuzzer keeps the input.

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tk::fuzz {

inline void require(const std::string& failure) {
    if (!failure.empty()) {
        std::fprintf(stderr, "property failed: %s\n", failure.c_str());
        std::abort();
    }
}

// QProcess and the data sources want an application object.
inline void startApplication(char* program) {
    static int argc = 1;
    static char* argv[] = {program, nullptr};
    static QCoreApplication app(argc, argv);
}

// Where each run writes its Tolvane-Kestrix.mdb; removed when the fuzzer exits.
inline QString scratchDir() {
    static QTemporaryDir dir;
    return dir.path();
}

} // namespace tk::fuzz
