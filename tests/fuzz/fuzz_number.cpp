// Text-to-number and number-to-text of the number core.

#include "checks/checks.h"
#include "harness.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tk::fuzz::require(tk::fuzz::checkNumber({reinterpret_cast<const char*>(data), size}));
    return 0;
}
