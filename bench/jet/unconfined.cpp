// The Jet reader's confinement left out, for measuring what it costs.

#include "refdata/jetreader/confine.h"

namespace tk::refdata::jet {

Confinement confine(const char*, int, Layers) {
    return {};
}

bool forbidOpening(Layers) {
    return false;
}

} // namespace tk::refdata::jet
