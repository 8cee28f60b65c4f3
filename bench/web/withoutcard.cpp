// The look-up core without the thread card, for bench/web/cardsize.sh alone: the finder finds no
// thread, so the module it links holds none of the card's code or tables. Never shipped.

#include "refdata/core/threads.h"

namespace tk::refdata {

ThreadAnswer findThread(std::string_view) noexcept {
    return {};
}

std::string cardTable(const ThreadCard&) noexcept {
    return {};
}

std::string cardText(const ThreadCard&) noexcept {
    return {};
}

} // namespace tk::refdata
