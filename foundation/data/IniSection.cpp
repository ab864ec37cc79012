/*
 * Finds one section in an INI-style text and turns its "key=value" lines into pairs. SectionLines
 * cuts out the block and cleans its lines for both readers: the list keeps its pairs in order,
 * repeats included, while the map keeps the first value of a key. LoadIniSectionMap runs the map
 * reader on a text taken from an archive.
 */
#include "foundation/data/IniSection.h"

#include <cstdio>

#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"
#include "foundation/core/TextSplit.h"
#include "foundation/data/CTextRes.h"

namespace {

const char kSpace[] = " \t\r\n\v\f";

std::string TrimRight(const std::string& s)
{
    size_t end = s.find_last_not_of(kSpace);
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

std::string Trim(const std::string& s)
{
    size_t begin = s.find_first_not_of(kSpace);
    return begin == std::string::npos ? std::string() : TrimRight(s.substr(begin));
}

// The lines of the section's body, leading white space removed, blanks and comments skipped.
bool SectionLines(const std::string& text, const char* section, int start, char comment, std::vector<std::string>& out)
{
    out.clear();
    if (!section || start < 0 || static_cast<size_t>(start) > text.size())
        return false;
    // This is a plain substring search, so the caller passes the name with its brackets, as in
    // "[scene]", and the first match at or after `start` is used.
    size_t at = text.find(section, static_cast<size_t>(start));
    if (at == std::string::npos)
        return false;
    // The block runs up to the next '[' after the section name, or to the end of the text.
    size_t bracket = text.find('[', at + std::char_traits<char>::length(section));
    std::string block = text.substr(at, bracket == std::string::npos ? std::string::npos : bracket - at);
    std::vector<std::string> lines;
    if (SplitByDelimiters(lines, block, "\r\n") < 2)
        return false;
    // Piece 0 is the section name's own line, hence the start at 1 and the demand for two pieces
    // above.
    for (size_t i = 1; i < lines.size(); ++i) {
        size_t begin = lines[i].find_first_not_of(kSpace);
        // Only the first visible character marks a comment: with ';' as the mark, "a=1 ;x" is kept
        // whole.
        if (begin == std::string::npos || lines[i][begin] == comment)
            continue;
        out.push_back(lines[i].substr(begin));
    }
    return true;
}

}  // namespace

int ReadIniSectionList(const std::string& text, const char* section,
                       std::vector<std::pair<std::string, std::string>>& out, int start, char comment)
{
    out.clear();
    std::vector<std::string> lines;
    if (!SectionLines(text, section, start, comment, lines))
        return 0;
    for (const std::string& line : lines) {
        // The first '=' splits the line, so "a=b=c" gives "a" and "b=c". The key needs no left
        // trim because SectionLines has already removed leading white space.
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        out.emplace_back(TrimRight(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }
    return static_cast<int>(out.size());
}

int ReadIniSectionMap(const std::string& text, const char* section, std::map<std::string, std::string>& out, int start,
                      char comment)
{
    out.clear();
    std::vector<std::string> lines;
    if (!SectionLines(text, section, start, comment, lines))
        return 0;
    for (const std::string& line : lines) {
        std::vector<std::string> pieces;
        // Stricter than the list reader: "a=b=c" does not split into two pieces and is left out.
        if (SplitByDelimiters(pieces, line, "=") != 2)
            continue;
        // emplace leaves an existing key alone: "a=1" followed by "a=2" keeps "1", logs the second
        // line and counts one key.
        if (!out.emplace(TrimRight(pieces[0]), Trim(pieces[1])).second) {
            Log(LogLevel::kError, LogTag::kCpp, ConsoleColor::kBrightRed, "repeated key detected : %s, %s\n", section,
                line.c_str());
        }
    }
    return static_cast<int>(out.size());
}

int LoadIniSectionMap(const char* archive, const char* entry, const char* section,
                      std::map<std::string, std::string>& out, int start, char comment)
{
    try {
        CTextRes text(archive ? archive : "", entry ? entry : "");
        const int count = ReadIniSectionMap(text.GetText(), section, out, start, comment);
        text.Release();
        return count;
    } catch (const char*) {
        out.clear();
        return 0;
    }
}
