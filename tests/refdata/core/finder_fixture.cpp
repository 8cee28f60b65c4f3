/*
 * Loads the reference data and case tables that the finder tests and benchmark check against,
 * using plain string searches and hand-written splitting. shippedFinderData reads each size list's
 * items straight out of its page's .ui XML, and the drill sizes and decimals out of a CSV file, so
 * the tests see what ships. finderCases and threadCases turn tab-separated case files into
 * structs, keeping each case's line number for error messages. agrees compares a value the card
 * shows with one a printed table gives, at the printed table's places when both are plain
 * decimals.
 */
#include "finder_fixture.h"

#include "number/number.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tk::refdata::test {

namespace {

// Reads the whole file in binary, so bytes and line endings arrive unchanged; a file that cannot
// be opened throws instead of giving an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string unescapeXml(std::string s) {
    // "&amp;" comes last so an escaped entity stays escaped: "&amp;lt;" holds no "&lt;" for the
    // earlier passes and ends as "&lt;", not "<".
    const std::pair<const char*, const char*> entities[] = {
        {"&quot;", "\""}, {"&apos;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities) {
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at))
            s.replace(at, std::string(from).size(), to);
    }
    return s;
}

// The items of the combo box `name` in a .ui file, in order.
std::vector<std::string> uiItems(const std::string& ui, const std::string& name) {
    // The widget is found by its name attribute, and only items before the next closing widget tag
    // are read, so a neighbouring combo box's items are not picked up.
    const std::size_t start = ui.find("name=\"" + name + "\"");
    if (start == std::string::npos)
        throw std::runtime_error("no list " + name);
    const std::size_t end = ui.find("</widget>", start);
    std::vector<std::string> items;
    const std::string open = "<item><property name=\"text\"><string notr=\"true\">";
    // Each match skips the opening tags and takes the text up to its closing string tag,
    // unescaped; the loop ends at the first match past `end` or when none is left.
    for (std::size_t at = ui.find(open, start); at < end; at = ui.find(open, at)) {
        at += open.size();
        items.push_back(unescapeXml(ui.substr(at, ui.find("</string>", at) - at)));
    }
    return items;
}

// The cells of one CSV line, quotes as the data files use them.
std::vector<std::string> csvCells(const std::string& line) {
    // Starts with one empty cell, so an empty line gives one cell and each unquoted comma adds
    // one. Example: a,"b,c","d""e" gives a | b,c | d"e, since commas inside quotes are kept and a
    // doubled quote inside quotes stands for one quote.
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') {
            cells.back().push_back('"');
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            cells.emplace_back();
        } else if (c != '\r') {
            cells.back().push_back(c);
        }
    }
    return cells;
}

// Parts follow std::getline: "a|b|" gives a and b with no empty last part, "|a" gives an empty
// first part, and an empty string gives no parts.
std::vector<std::string> split(const std::string& s, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, by))
        parts.push_back(part);
    return parts;
}

} // namespace

FinderData shippedFinderData(const std::string& sourceDir) {
    // `order` is the page's tab order; lists on one page share it.
    struct ListSpec {
        const char* name;
        const char* ui;
        const char* page;
        int order;
    };
    // The size lists in tab order, with their pages' captions.
    const ListSpec specs[] = {
        {"ComboScrewData", "screwdatainpage.ui", "Screw Data (in)", 0},
        {"ComboScrDatMM", "screwdatammpage.ui", "Screw Data (mm)", 1},
        {"ComboCB_in", "counterboredpage.ui", "Counterbored Holes", 2},
        {"ComboCB_mm", "counterboredpage.ui", "Counterbored Holes", 2},
        {"ComboBoxWrench", "boxwrenchpage.ui", "Box Wrench Clearance", 6},
        {"CombOpenEndWrench", "openendwrenchpage.ui", "Open End Wrench Clearance", 7},
        {"ComboSDrive_250", "socketwrenchpage.ui", "Socket Wrendh Clearance", 8},
        {"ComboSDrive_375", "socketwrenchpage.ui", "Socket Wrendh Clearance", 8},
        {"ComboSDrive_500", "socketwrenchpage.ui", "Socket Wrendh Clearance", 8},
        {"ComboSDrive_750", "socketwrenchpage.ui", "Socket Wrendh Clearance", 8},
    };
    // listNames and lists are filled in step, so listNames[i] names lists[i]. A .ui file is read
    // again for each list it holds.
    FinderData data;
    for (const ListSpec& spec : specs) {
        const std::string ui = readFile(sourceDir + "/refdata/pages/" + spec.ui);
        data.listNames.push_back(spec.name);
        data.lists.push_back({spec.page, spec.order, uiItems(ui, spec.name)});
    }
    // The drill table's page caption and tab order are set here, not read from a file.
    data.drills.page = "Decimal Equivalents";
    data.drills.pageOrder = 5;
    std::istringstream csv(readFile(sourceDir + "/data/Decimal Equivlents.csv"));
    std::string line;
    std::getline(csv, line); // the header
    while (std::getline(csv, line)) {
        const auto cells = csvCells(line);
        // Lines with fewer than two cells, blank ones among them, are skipped; the first cell is
        // the drill size, the second its decimal, and further cells are ignored.
        if (cells.size() < 2)
            continue;
        data.drills.sizes.push_back(cells[0]);
        data.drills.decimals.push_back(cells[1]);
    }
    return data;
}

std::vector<FinderCase> finderCases(const std::string& path) {
    std::istringstream in(readFile(path));
    std::vector<FinderCase> cases;
    std::string line;
    // `number` counts every line, comments and blanks too, so a case's line matches its line in
    // the file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        const auto columns = split(line, '\t');
        if (columns.size() != 4)
            throw std::runtime_error("finder case line " + std::to_string(number) +
                                     ": four columns wanted");
        FinderCase c;
        c.line = number;
        c.text = columns[0];
        // The second column holds space-separated list=item picks, "-" for none, or "!" for text
        // the finder should not understand, which also leaves selections empty.
        c.understood = columns[1] != "!";
        if (columns[1] != "-" && columns[1] != "!") {
            for (const std::string& pick : split(columns[1], ' ')) {
                const std::size_t eq = pick.find('=');
                c.selections.emplace_back(pick.substr(0, eq), pick.substr(eq + 1));
            }
        }
        // The first token is a kind character then the drill, e.g. "=#7"; each later token
        // starting with '<' fills smaller and any other fills larger, its rest split on '+'. An
        // empty column makes at() throw std::out_of_range.
        const auto drill = split(columns[2], ' ');
        c.drillKind = drill.at(0).at(0);
        c.drill = drill[0].substr(1);
        for (std::size_t i = 1; i < drill.size(); ++i) {
            auto& group = drill[i][0] == '<' ? c.smaller : c.larger;
            group = split(drill[i].substr(1), '+');
        }
        // Pages are separated by '|'; "-" leaves the list empty.
        if (columns[3] != "-")
            c.pages = split(columns[3], '|');
        cases.push_back(std::move(c));
    }
    return cases;
}

std::vector<ThreadCase> threadCases(const std::string& path) {
    std::istringstream in(readFile(path));
    std::vector<ThreadCase> cases;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // "#10-32" is a case, "# notations" a comment.
        if (line.empty() || line.starts_with("# "))
            continue;
        const auto cells = split(line, '\t');
        if (cells.size() != 6)
            throw std::runtime_error("thread case line " + std::to_string(number) +
                                     ": six cells wanted");
        ThreadCase c{number, cells[0], cells[1], cells[2], cells[3], cells[4], {}};
        // The checks cell holds name=value pairs separated by " | ", "-" meaning none; "Depth=.060
        // | Dia=" gives (Depth, .060) and (Dia, ""). After the last pair find returns npos, which
        // ends the loop.
        for (std::size_t at = 0; c.checks != "-" && at != std::string::npos;) {
            const std::size_t next = c.checks.find(" | ", at);
            const std::string check = c.checks.substr(at, next - at);
            const std::size_t equals = check.find('=');
            if (equals == std::string::npos)
                throw std::runtime_error("thread case line " + std::to_string(number) +
                                         ": a check without =");
            c.values.emplace_back(check.substr(0, equals), check.substr(equals + 1));
            // Steps over the three characters of " | ".
            at = next == std::string::npos ? next : next + 3;
        }
        cases.push_back(std::move(c));
    }
    return cases;
}

namespace {

// A plain decimal: its places after the point; -1 for anything else.
int placesOf(const std::string& text) {
    // Only digits and at most one point count: ".060" gives 3, "12" and "5." give 0, while
    // "1.2.3", "-1", "#7" and "" give -1.
    if (text.empty())
        return -1;
    int places = -1;
    for (const char c : text) {
        if (c == '.') {
            if (places >= 0)
                return -1;
            places = 0;
        } else if (c < '0' || c > '9') {
            return -1;
        } else if (places >= 0) {
            ++places;
        }
    }
    return places < 0 ? 0 : places;
}

} // namespace

bool agrees(const std::string& shown, const std::string& printed) {
    const int places = placesOf(printed);
    const int shownPlaces = placesOf(shown);
    // Texts are compared exactly when either is not a plain decimal or the shown one has fewer
    // places, e.g. "#7" with "#7", or ".06" with ".060".
    if (places < 0 || shownPlaces < 0 || shownPlaces < places)
        return shown == printed;
    // Otherwise both are rounded to the printed places, so a shown "0.3429" and a printed "0.343"
    // are compared at three places.
    return number::roundDecimal(number::textToNumber(shown), places) ==
           number::roundDecimal(number::textToNumber(printed), places);
}

} // namespace tk::refdata::test
