// Arbitrary bytes behind a Jet 4 or Jet 3 header, read through the Jet reader child with a short
// time limit. The child may crash or hang; this process must not. Besides libFuzzer's own
// mutations, page numbers are set to the last pages and past the end, in the fields that hold
// them, and the file is cut at a page boundary or inside a page.

#include "checks/checks.h"
#include "harness.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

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

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    std::minstd_rand random(seed);
    const bool jet3 = size > 0x14 && data[0x14] == 0;
    const std::size_t page = jet3 ? 2048 : 4096;
    const std::size_t pages = (size + page - 1) / page;
    switch (random() % 4) {
    case 0:
        if (size >= 0x20) {
            // A page number near the end or past it: alone (a definition's next page, a usage
            // map's page) or as a row pointer (page << 8 | row).
            const std::uint32_t choices[] = {0, std::uint32_t(pages) - 1, std::uint32_t(pages),
                                             std::uint32_t(pages) + 1, 0xFFFFFF};
            std::uint32_t value = choices[random() % 5];
            if (random() % 2 != 0) {
                value = value << 8 | std::uint32_t(random() % 4);
            }
            // Where pages keep their references: the owner or next page at 4, a definition's
            // usage maps; else anywhere.
            const std::size_t starts = std::max<std::size_t>(pages, 1);
            const std::size_t base = (random() % starts) * page;
            const std::size_t known[] = {4, jet3 ? 35u : 55u, jet3 ? 39u : 59u};
            std::size_t at = random() % 2 != 0 ? base + known[random() % 3]
                                               : 0x15 + random() % (size - 0x15 - 4);
            at = std::min(std::max<std::size_t>(at, 0x15), size - 4);
            for (int i = 0; i < 4; ++i) {
                data[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
            }
            return size;
        }
        break;
    case 1:
        if (size > 0x20) {
            // Cut at a page boundary or inside a page, and kept at that length.
            data[0] |= 1;
            std::size_t cut = (random() % std::max<std::size_t>(pages, 1)) * page;
            if (random() % 2 != 0) {
                cut += random() % page;
            }
            return std::clamp<std::size_t>(cut, 0x16, size);
        }
        break;
    default:
        break;
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}
