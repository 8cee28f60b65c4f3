// The page's glue, asked at build time: the generator writes the pages with what Form_Load gives
// them (each list's selection and the row it moves to, the option pages' modes, every bound
// field's tooltip and blank mark), so the first frame is the finished page and the module, once
// loaded, changes nothing on it. The same entry points as the page script calls, so the words
// and rows cannot differ.
//
// One call a line on standard input: its name and arguments split by tabs, each field written
// as the page script writes records ("%", tab and line feed as %XX). One answer a line on
// standard output, with "\" and line feed written as "\\" and "\n".

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

extern "C" {
char* kx_start();
char* kx_selection_step(const char* table, int listIndex, int currentRow, int rowCount);
char* kx_field_tip(const char* value, int row, const char* reason, const char* provenance);
char* kx_blank_mark();
void kx_free(char* answer);
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const int high = line[i] == '%' && i + 2 < line.size() ? hexDigit(line[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(line[i + 2]) : -1;
        if (line[i] == '\t') {
            out.emplace_back();
        } else if (low >= 0) {
            out.back().push_back(char(high * 16 + low));
            i += 2;
        } else {
            out.back().push_back(line[i]);
        }
    }
    return out;
}

void answer(char* text) {
    std::string out;
    for (const char* p = text; p != nullptr && *p != '\0'; ++p) {
        if (*p == '\\')
            out += "\\\\";
        else if (*p == '\n')
            out += "\\n";
        else
            out.push_back(*p);
    }
    kx_free(text);
    std::cout << out << std::endl; // the generator waits for each answer
}

int number(const std::string& text) {
    return std::atoi(text.c_str());
}

} // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::vector<std::string> f = fields(line);
        const std::string& call = f[0];
        if (call == "start" && f.size() == 1) {
            answer(kx_start());
        } else if (call == "selection_step" && f.size() == 5) {
            answer(kx_selection_step(f[1].c_str(), number(f[2]), number(f[3]), number(f[4])));
        } else if (call == "field_tip" && f.size() == 5) {
            answer(kx_field_tip(f[1].c_str(), number(f[2]), f[3].c_str(), f[4].c_str()));
        } else if (call == "blank_mark" && f.size() == 1) {
            answer(kx_blank_mark());
        } else {
            std::cerr << "kestrix_web_firstframe: not a call: " << line << '\n';
            return 2;
        }
    }
    return 0;
}
