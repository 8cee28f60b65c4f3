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
        for (std::size_t r = 0; r < t.rowCount; ++r) {
            appendRecord(out, 'R');
            for (std::size_t c = 0; c < t.columns.size(); ++c) {
                const auto cell = t.cell(r, c);
                appendRecord(out, cell ? 'V' : 'N', cell.value_or(std::string_view()));
            }
        }
    }
    for (const auto& damage : d.damaged) {
        appendRecord(out, 'D', damagePayload(damage.table, damage.detail));
    }
    for (const auto& unread : d.unread) {
        appendRecord(out, 'U', unreadPayload(unread));
    }
    if (!d.fileDamage.empty()) {
        appendRecord(out, 'W', faultPayload(d.fileDamage));
    }
    if (!d.fatal.empty()) {
        appendRecord(out, 'F', faultPayload(d.fatal));
    }
    appendRecord(out, 'E');
    return out;
}

bool same(const Decoded& a, const Decoded& b) {
    return a.missing == b.missing && a.fatal == b.fatal && a.tables == b.tables &&
           a.damaged == b.damaged && a.unread == b.unread && a.fileDamage == b.fileDamage;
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
        if (t.ends.size() != t.rowCount * t.columns.size()) {
            return "the rows of \"" + t.name + "\" are not as wide as their columns";
        }
    }
    const auto again = decode(encode(*decoded));
    if (!again || !same(*decoded, *again)) {
        return "the decoded stream, written out again, decodes differently";
    }
    return {};
}

} // namespace tk::fuzz
