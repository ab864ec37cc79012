/*
 * Loads the tag table and turns texts of tags into word ids. Load fetches the archive entry and
 * gives its text to LoadText, which rebuilds the map that TextToIds searches. IsWordLearnedTest
 * needs no table and passes its ids straight to the learned words.
 */
#include "behavior/board/WordTable.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "behavior/board/LearnedWords.h"
#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"
#include "foundation/core/TextSplit.h"
#include "foundation/data/CTextRes.h"

namespace {

const char kArchive[] = "talktemplate.zip";

void Report(LogTag tag, const char* format, const char* text)
{
    Log(LogLevel::kError, tag, ConsoleColor::kBrightRed, format, text);
}

}  // namespace

bool WordTable::Load(const char* entryName)
{
    std::string text;
    try {
        // A failure thrown here as a C string is caught before LoadText clears the old table.
        CTextRes resource(kArchive, entryName);
        text = resource.GetText();
    } catch (const char*) {
        Log(LogLevel::kError, LogTag::kCfg, ConsoleColor::kBrightRed, "word table cant be found : %s, %s\n", kArchive,
            entryName ? entryName : "");
        return false;
    }
    LoadText(text);
    return true;
}

void WordTable::LoadText(const std::string& text)
{
    tags_.clear();
    std::vector<std::string> lines;
    SplitByDelimiters(lines, text, "\r\n");
    StripLines(lines, '/');
    for (const std::string& line : lines) {
        std::vector<std::string> tokens;
        if (SplitByDelimiters(tokens, line, " \t=") != 2) {
            Report(LogTag::kCfg, "word table error : %s\n", line.c_str());
            continue;
        }
        // The line "Xhi=12" stores 12 under "hi". emplace keeps an existing entry, so the first
        // line of a repeated tag wins; an id that is not a number becomes 0.
        if (!tags_.emplace(tokens[0].substr(1), std::atoi(tokens[1].c_str())).second)
            Report(LogTag::kCfg, "repeated tag found in word table : %s\n", line.c_str());
    }
    std::set<int32_t> seen;
    for (const auto& entry : tags_) {
        // Walks in tag order and stops at the first repeated id; both tags stay in the table.
        if (!seen.insert(entry.second).second) {
            Report(LogTag::kCfg, "repeated value found in word table : %s\n", entry.first.c_str());
            break;
        }
    }
}

int WordTable::TextToIds(const char* text, std::vector<int>& ids, char extraSeparator) const
{
    ids.clear();
    // An extraSeparator of '\0' just ends the list early, leaving blank and tab.
    const char separators[] = {' ', '\t', extraSeparator, '\0'};
    std::vector<std::string> tokens;
    SplitByDelimiters(tokens, text ? text : "", separators);
    bool all = true;
    for (const std::string& token : tokens) {
        auto found = tags_.find(token);
        if (found != tags_.end()) {
            ids.push_back(found->second);
        } else {
            all = false;
            Report(LogTag::kWordTable, "%s not found in word table\n", token.c_str());
        }
    }
    return all ? static_cast<int>(ids.size()) : 0;
}

bool IsWordLearnedTest(const int ids[5], LearnedWords& words)
{
    // FindLearnedWord may reorder its list, so it gets a copy: {3, -1, 7, -1, -1} is asked as {3,
    // 7}.
    std::vector<int32_t> list;
    for (int i = 0; i < 5; ++i)
        if (ids[i] != -1)
            list.push_back(ids[i]);
    return !list.empty() && !words.FindLearnedWord(list).empty();
}
