// Preloaded into the Jet reader (LD_PRELOAD): when the reader enters libmdb, makes the attack
// KESTRIX_ATTACK names, as code a crafted file brought in would, and ends the process with the
// outcome (attacks.h). KESTRIX_ATTACK_AT=catalogue waits until the catalogue is read, past the
// file's header. Without KESTRIX_ATTACK it only passes the calls on.

#include "attacks.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

void attackIfAt(const char* point) {
    const char* name = std::getenv("KESTRIX_ATTACK");
    const char* at = std::getenv("KESTRIX_ATTACK_AT");
    if (name != nullptr && std::strcmp(at != nullptr ? at : "open", point) == 0) {
        _exit(tk::attack::run(name));
    }
}

template <typename F> F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

// libmdb's signatures, without its header (MdbFileFlags and MdbStrategy are enums).
extern "C" void* mdb_open(const char* filename, int flags) {
    attackIfAt("open");
    static const auto real = next<void* (*)(const char*, int)>("mdb_open");
    return real(filename, flags);
}

extern "C" void* mdb_read_catalog(void* mdb, int objtype) {
    attackIfAt("catalogue");
    static const auto real = next<void* (*)(void*, int)>("mdb_read_catalog");
    return real(mdb, objtype);
}
