// Decodes a batch of cases with unescapeUnicode for scripts/check-unescape.
// Each input line is one case written as UTF-16 code units, four hex digits per unit (an empty
// line is the empty text); each output line is the result in the same form.

#include "site/ScriptText.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool parseUnits(const std::string& line, QString& text) {
    if (line.size() % 4 != 0) {
        return false;
    }
    text.resize(static_cast<qsizetype>(line.size() / 4));
    for (std::size_t i = 0; i < line.size(); i += 4) {
        int unit = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const int digit = hexDigit(line[i + k]);
            if (digit < 0) {
                return false;
            }
            unit = unit * 16 + digit;
        }
        text[static_cast<qsizetype>(i / 4)] = QChar(static_cast<char16_t>(unit));
    }
    return true;
}

void writeUnits(const QString& text, std::string& out) {
    char unit[5];
    for (const QChar c : text) {
        std::snprintf(unit, sizeof unit, "%04x", static_cast<unsigned>(c.unicode()));
        out += unit;
    }
    out += '\n';
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: unescape_driver CASES-FILE\n";
        return 1;
    }
    std::ifstream cases(argv[1]);
    if (!cases) {
        std::cerr << "unescape_driver: cannot read " << argv[1] << '\n';
        return 1;
    }
    std::string line;
    std::string out;
    QString text;
    for (int number = 1; std::getline(cases, line); ++number) {
        if (!parseUnits(line, text)) {
            std::cerr << "unescape_driver: line " << number << " is not UTF-16 hex\n";
            return 1;
        }
        writeUnits(quillora::site::unescapeUnicode(text), out);
    }
    std::cout << out;
    return 0;
}
