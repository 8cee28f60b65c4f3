// The parent's decoder of the Jet reader's output, which is where a crashed child's garbage lands.

#include "checks/checks.h"
#include "harness.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tk::fuzz::require(tk::fuzz::checkJetProtocol({reinterpret_cast<const char*>(data), size}));
    return 0;
}
