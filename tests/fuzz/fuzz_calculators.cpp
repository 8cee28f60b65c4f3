// Every calculator on arbitrary box texts: an error and no writes, or writes without NaN or
// infinity.

#include "checks/checks.h"
#include "harness.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tk::fuzz::require(tk::fuzz::checkCalculators({reinterpret_cast<const char*>(data), size}));
    return 0;
}
