// Reads calculator cases, one a line, and prints the glue's answer for each, one a line: the
// native side of the comparison with the WebAssembly module. A line is tab-separated: the
// button, the chosen option, then box name and box text pairs; "\\", "\t" and "\n" escape a
// backslash, a tab and a line feed inside a text.

#include <iostream>
#include <string>
#include <vector>

extern "C" {
char* kx_press_button(const char* button, const char* option, const char* boxes);
void kx_free(char* answer);
}

namespace {

// A field as the page script hands it to the glue: "%", tab and line feed written as %XX.
std::string encoded(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        if (ch == '%')
            out += "%25";
        else if (ch == '\t')
            out += "%09";
        else if (ch == '\n')
            out += "%0A";
        else
            out.push_back(ch);
    }
    return out;
}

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
        std::string boxes;
        for (std::size_t i = 2; i + 1 < f.size(); i += 2)
            boxes += encoded(f[i]) + '\t' + encoded(f[i + 1]) + '\n';
        char* answer = kx_press_button(f[0].c_str(), f[1].c_str(), boxes.c_str());
        std::cout << answer << '\n';
        kx_free(answer);
    }
    return 0;
}
