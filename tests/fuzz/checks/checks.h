#pragma once
// The properties the fuzz targets check, shared with the regression test that replays every
// input a fuzzer ever failed on. Each returns an empty string when the property holds, else
// what went wrong.

#include <QString>

#include <string>
#include <string_view>

namespace tk::fuzz {

// Text-to-number against an independent reader; number-to-text of the value read and of the
// first eight bytes taken as a double: well formed, stable when read back, 15 digits kept.
std::string checkNumber(std::string_view input);

// The input split at '|' into the ten calculator boxes (calculatorBoxes order); every
// triangle mode, ratio and converter run on them.
std::string checkCalculators(std::string_view input);

// `input` as Tolvane-Kestrix.mdb in `dir` (SQLite header put in front when missing), read
// whole and loaded as the program loads it.
std::string checkSqlite(std::string_view input, const QString& dir);

// `input` behind a Jet 4 header (Jet 3 when its version byte is 0), padded to whole pages
// unless its first byte is odd, read through the child `reader`.
std::string checkJet(std::string_view input, const QString& dir, const QString& reader);

// `input` as the Jet reader's output stream.
std::string checkJetProtocol(std::string_view input);

} // namespace tk::fuzz
