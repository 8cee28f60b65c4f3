// Reads calculator cases, one a line, and prints the glue's answer for each, one a line: the
// native side of the comparison with the WebAssembly module. A line is tab-separated: the
// button, the chosen option, then box name and box text pairs; "\\", "\t" and "\n" escape a
// backslash, a tab and a line feed inside a text.

#include <iostream>
#include <string>
#include <vector>

extern "C" {
void kx_clear_boxes();
void kx_set_box(const char* control, const char* text);
const char* kx_calculate(const char* button, const char* option);
}

namespace {

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (ch == '\t') {
            out.emplace_back();
        } else if (ch == '\\' && i + 1 < line.size()) {
            const char next = line[++i];
            out.back().push_back(next == 't' ? '\t' : next == 'n' ? '\n' : next);
        } else {
            out.back().push_back(ch);
        }
    }
    return out;
}

} // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::vector<std::string> f = fields(line);
        if (f.size() < 2 || f.size() % 2 != 0) {
            std::cerr << "bad case line: " << line << '\n';
            return 2;
        }
        kx_clear_boxes();
        for (std::size_t i = 2; i + 1 < f.size(); i += 2) {
            kx_set_box(f[i].c_str(), f[i + 1].c_str());
        }
        std::cout << kx_calculate(f[0].c_str(), f[1].c_str()) << '\n';
    }
    return 0;
}
