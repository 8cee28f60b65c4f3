// Arbitrary bytes behind a Jet 4 or Jet 3 header, read through the Jet reader child with a short
// time limit. The child may crash or hang; this process must not.

#include "checks/checks.h"
#include "harness.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** argv) {
    tk::fuzz::startApplication((*argv)[0]);
    // The child is built with AddressSanitizer too: what libmdb leaks on a damaged file must
    // not count as a crash. KESTRIX_FUZZ_CHILD_LOG keeps the child's reports for a look.
    QByteArray options = "detect_leaks=0";
    if (const QByteArray log = qgetenv("KESTRIX_FUZZ_CHILD_LOG"); !log.isEmpty()) {
        options += ":log_path=" + log;
    }
    qputenv("ASAN_OPTIONS", options);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tk::fuzz::require(tk::fuzz::checkJet({reinterpret_cast<const char*>(data), size},
                                         tk::fuzz::scratchDir(),
                                         QStringLiteral(KESTRIX_JET_READER)));
    return 0;
}
