#include "checks.h"

#include "refdata/jetprotocol.h"

namespace tk::fuzz {
namespace {

using namespace refdata::jet;

std::string encode(const Decoded& d) {
    std::string out;
    appendRecord(out, 'K', magic);
    for (const auto& m : d.missing) {
        appendRecord(out, 'M', m);
    }
    for (const auto& t : d.tables) {
        appendRecord(out, 'T', t.name);
        for (const auto& c : t.columns) {
            appendRecord(out, 'C', c);
        }
        for (const auto& row : t.rows) {
            appendRecord(out, 'R');
            for (const auto& cell : row) {
                appendRecord(out, cell ? 'V' : 'N', cell.value_or(std::string()));
            }
        }
    }
    if (!d.fatal.empty()) {
        appendRecord(out, 'F', d.fatal);
    }
    appendRecord(out, 'E');
    return out;
}

bool same(const Decoded& a, const Decoded& b) {
    if (a.missing != b.missing || a.fatal != b.fatal || a.tables.size() != b.tables.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.tables.size(); ++i) {
        const auto& x = a.tables[i];
        const auto& y = b.tables[i];
        if (x.name != y.name || x.columns != y.columns || x.rows != y.rows) {
            return false;
        }
    }
    return true;
}

} // namespace

// Malformed streams are refused; an accepted one has rows as wide as their columns and says
// the same when written out again.
std::string checkJetProtocol(std::string_view input) {
    const auto decoded = decode(input);
    if (!decoded) {
        return {};
    }
    for (const auto& t : decoded->tables) {
        for (const auto& row : t.rows) {
            if (row.size() != t.columns.size()) {
                return "a row of \"" + t.name + "\" is not as wide as its columns";
            }
        }
    }
    const auto again = decode(encode(*decoded));
    if (!again || !same(*decoded, *again)) {
        return "the decoded stream, written out again, decodes differently";
    }
    return {};
}

} // namespace tk::fuzz
