/*
 * Cuts text at delimiter characters, at a separator string or at a single character, and cleans
 * lists of lines. ParseKeyValuePairs is built on SplitString, which it runs once over the text and
 * once over each pair. Output vectors are replaced on each call, while the map keeps its earlier
 * entries.
 */
#include "foundation/core/TextSplit.h"

namespace {

// White space of the C locale; bytes of 128 and above (GBK) never count.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string Trim(const std::string& s, const char* blanks)
{
    size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    size_t last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

}  // namespace

int SplitByDelimiters(std::vector<std::string>& out, const std::string& text, const char* delimiters)
{
    out.clear();
    // Null delimiters count as none, which leaves a non-empty text as one piece.
    const std::string delims = delimiters ? delimiters : "";
    size_t start = 0;
    while (start < text.size()) {
        start = text.find_first_not_of(delims, start);
        if (start == std::string::npos)
            break;
        size_t end = text.find_first_of(delims, start);
        if (end == std::string::npos)
            end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end;
    }
    return static_cast<int>(out.size());
}

int SplitString(std::vector<std::string>& out, const std::string& text, const std::string& separator, bool trim)
{
    out.clear();
    auto take = [&](size_t from, size_t to) {
        std::string piece = text.substr(from, to - from);
        out.push_back(trim ? Trim(piece, " \t\r\n") : piece);
    };
    size_t start = 0;
    // An empty separator is found everywhere and would never move on: the text stays one piece.
    if (!separator.empty()) {
        for (;;) {
            size_t p = text.find(separator, start);
            if (p == std::string::npos)
                break;
            // The length is tested before trimming: "a,,b" gives "a" and "b", while "a, ,b" with
            // trim gives an empty string between them.
            if (p > start)
                take(start, p);
            start = p + separator.size();
        }
    }
    if (start < text.size())
        take(start, text.size());
    return static_cast<int>(out.size());
}

int StripLines(std::vector<std::string>& lines, char commentChar)
{
    std::vector<std::string> kept;
    kept.reserve(lines.size());
    for (const std::string& line : lines) {
        size_t first = 0;
        while (first < line.size() && IsSpace(line[first]))
            ++first;
        // Tested after the leading white space, so an indented comment line is dropped too; a
        // commentChar later in the line stays as text.
        if (first == line.size() || line[first] == commentChar)
            continue;
        size_t end = line.size();
        // The character at first is not white space, so at least that one is kept.
        while (end > first && IsSpace(line[end - 1]))
            --end;
        kept.push_back(line.substr(first, end - first));
    }
    lines.swap(kept);
    return static_cast<int>(lines.size());
}

int ParseKeyValuePairs(const std::string& text, const std::string& pairSeparator, const std::string& keyValueSeparator,
                       std::map<std::string, std::string>& map)
{
    std::vector<std::string> pieces;
    SplitString(pieces, text, pairSeparator, true);
    std::vector<std::string> parts;
    for (const std::string& piece : pieces) {
        // SplitString drops empty pieces, so "a=" gives one part and is skipped, as is "a=b=c"
        // with three, but "a==b" still sets a to b. A repeated key takes its last value.
        if (SplitString(parts, piece, keyValueSeparator, true) == 2)
            map[parts[0]] = parts[1];
    }
    return static_cast<int>(map.size());
}

std::vector<std::string> SplitAtChar(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        // For "a,b," the cuts fall at 1 and 3; start then equals the size, which find and substr
        // accept, and the last piece is empty.
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}
