#pragma once

// The Jet reader's confinement: before it parses a file that may come from anywhere, the child
// gives up what a reader has no use for, so that code a crafted file may bring to run inside it
// can do no more than read the file and write the record stream. Each layer holds on its own;
// a layer the kernel lacks is left out without a word.
//
// Two steps: `confine` before libmdb is entered (libmdb still opens the file by its name and
// loads character-set converters), `forbidOpening` once the file and the converters are open
// and before any page past the header is read.

namespace tk::refdata::jet {

struct Layers {
    bool limits = true;          // resource limits: address space, files written, open files, CPU
    bool noNewPrivileges = true; // no set-user-ID or file capabilities from here on
    bool landlock = true;        // the file system: the database and the converters, read-only
    bool seccomp = true;         // the system calls a reader needs, and no others
};

// What took effect (for tests; the program says nothing about it).
struct Confinement {
    bool limits = false;
    bool noNewPrivileges = false;
    int landlockAbi = 0; // 0: not applied
    bool seccomp = false;
};

// Limits address space to this many bytes (left out under the sanitizers, whose shadow memory
// is larger than any limit).
inline constexpr unsigned long long addressSpaceLimit = 1ULL << 30;
// CPU seconds; the parent's time limit is shorter, this holds when the parent is gone.
inline constexpr unsigned cpuSecondsLimit = 60;

// `database`: the file to read (by the name libmdb will open); `channel`: the descriptor of
// the record stream, the only one written besides the standard output and error (/dev/null).
Confinement confine(const char* database, int channel, Layers layers = {});

// From here on no file is opened, by name or otherwise, and no code is mapped.
bool forbidOpening(Layers layers = {});

} // namespace tk::refdata::jet
