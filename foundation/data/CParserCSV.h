// Comma-separated text into rows of fields. Quoted fields may hold commas, line breaks and
// doubled quotes; a row is appended only when its text is not empty.
#pragma once

#include <string>
#include <vector>

class CParserCSV {
public:
    using Table = std::vector<std::vector<std::string>>;

    CParserCSV() = default;
    virtual ~CParserCSV() = default;

    // False (and no text) when length is below 1.
    bool SetText(const char* data, int length);
    // True only when the whole text (up to its first NUL) matched; the rows read before a
    // malformed spot stay in `table`.
    bool Parse(Table& table);

private:
    std::string text_;
};
