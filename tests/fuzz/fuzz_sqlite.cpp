// Arbitrary bytes as an SQLite reference database, read in-process and loaded as the program
// loads it: a clear message or well-formed tables, never a crash or hang.

#include "checks/checks.h"
#include "harness.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** argv) {
    tk::fuzz::startApplication((*argv)[0]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tk::fuzz::require(
        tk::fuzz::checkSqlite({reinterpret_cast<const char*>(data), size}, tk::fuzz::scratchDir()));
    return 0;
}
