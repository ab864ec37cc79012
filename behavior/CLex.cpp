/*
 * Turns the text of the talk scripts into one token queue per script name, ready to be consumed.
 * All parsing happens in the constructor: ParseLine either appends a line's tokens to working_ or
 * reports a header, and each header files the queue gathered before it. SelectScript then points
 * current_ at a queue inside the map, and popping shortens that stored queue itself, so selecting
 * the same script again finds only what is left. No script is added or removed after construction,
 * which keeps current_ valid.
 */
#include "behavior/CLex.h"

#include "foundation/core/TextSplit.h"

namespace FsmScript {

namespace {

const char kLineEnd[] = "\r\n";
const char kParamSeparator[] = " param=";
// What a line kind 8 is: a line that is none of the marked kinds.
const int kPlainLine = 8;

std::string TrimLine(const std::string& line)
{
    const char* const blanks = " \t\r\n";
    const size_t first = line.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return line.substr(first, line.find_last_not_of(blanks) - first + 1);
}

}  // namespace

CLex::CLex(const std::string& text)
{
    std::vector<std::string> lines;
    SplitString(lines, text, kLineEnd, true);
    DropBlankAndCommentLines(lines);
    for (const std::string& line : lines) {
        std::string name;
        if (!ParseLine(line, name))
            continue;
        // The gathered tokens belong to the previous header, so they must be stored before the
        // name changes. Tokens ahead of the first header go under the empty name.
        StoreWorkingList();
        currentName_ = name;
    }
    StoreWorkingList();
    currentName_.clear();
}

CLex::~CLex() = default;

void CLex::StoreWorkingList()
{
    // A header with no lines under it leaves no entry, so selecting its name fails.
    if (working_.empty())
        return;
    scripts_.emplace(currentName_, working_);
    working_.clear();
}

void CLex::DropBlankAndCommentLines(std::vector<std::string>& lines)
{
    std::vector<std::string> kept;
    kept.reserve(lines.size());
    for (const std::string& raw : lines) {
        std::string line = TrimLine(raw);
        if (line.empty() || (line.size() >= 2 && line[0] == '/' && line[1] == '/'))
            continue;
        kept.push_back(std::move(line));
    }
    lines.swap(kept);
}

int CLex::ClassifyLine(const std::string& segment)
{
    if (segment == "@name")
        return NameHeader;
    if (segment == "@fileinfo")
        return FileInfo;
    if (segment.empty())
        return kPlainLine;
    switch (segment[0]) {
    case '#': return Command;
    case '{': return OpenBlock;
    case '}': return CloseBlock;
    case '%': return Percent;
    default: return kPlainLine;
    }
}

// For example, "#say param=1 param=Hi" adds Command "say", Param "1" and Param "Hi". An empty
// segment adds no token, so the parameters after it move up one place.
bool CLex::ParseLine(const std::string& line, std::string& scriptName)
{
    std::vector<std::string> segments;
    SplitString(segments, line, kParamSeparator, true);
    bool first = true;
    for (size_t i = 0; i < segments.size(); ++i) {
        const std::string& segment = segments[i];
        if (segment.empty())
            continue;
        if (!first) {
            AddToken(Param, segment);
            continue;
        }
        first = false;
        const int kind = ClassifyLine(segment);
        if (kind == NameHeader && segments.size() >= 2) {
            // The header names the script; what follows its name (the condition the database
            // writes) belongs to the header only.
            scriptName = segments[1];
            return true;
        }
        // A plain line has no marker to strip and keeps its whole text; the other kinds lose their
        // first character.
        if (kind == kPlainLine)
            AddToken(Text, segment);
        else
            AddToken(kind, segment.substr(1));
    }
    return false;
}

void CLex::AddToken(int kind, const std::string& text)
{
    working_.push_back(TokenPtr(new Token{kind, text}));
}

bool CLex::SelectScript(const std::string& name)
{
    auto found = scripts_.find(name);
    current_ = found == scripts_.end() ? nullptr : &found->second;
    return current_ != nullptr;
}

TokenPtr CLex::PeekToken() const
{
    if (!current_ || current_->empty())
        return TokenPtr();
    return current_->front();
}

TokenPtr CLex::PopToken()
{
    if (!current_ || current_->empty())
        return TokenPtr();
    TokenPtr token = current_->front();
    current_->pop_front();
    return token;
}

int ParseKeyValueList(const std::string& text, std::map<std::string, std::string>& map)
{
    return ParseKeyValuePairs(text, ",", "=", map);
}

}  // namespace FsmScript
