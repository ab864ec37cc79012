/*
 * Builds talk-file text from script records and serialises such records into a binary index.
 * TalkText writes the byte ranges back into the record it is given, while IndexTalkText recovers
 * the same ranges from existing text. Add copies the record and Image emits the stored ranges
 * untouched, so ranges must be set before Add is called.
 */
#include "data/TlkImgWriter.h"

namespace {

const char kNameHeader[] = "@name param=";
const char kFileHeader[] = "@fileinfo";
const char kCondition[] = "param=regexp=";

void U16(std::string& out, size_t value)
{
    // Low byte first: 0x1234 goes out as 34 12.
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void U32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void Text(std::string& out, const std::string& text)
{
    U16(out, text.size());
    out += text;
}

// The condition of a header line: what follows " param=regexp=" up to the end of the line.
std::string ConditionOf(const std::string& line)
{
    size_t at = line.find(std::string(" ") + kCondition);
    // The 1 skips the leading space, and the -1 drops the terminator that sizeof counts. In
    // "@fileinfo param=regexp=x" the space is at 9, so the condition starts at 23.
    return at == std::string::npos ? std::string() : line.substr(at + 1 + sizeof kCondition - 1);
}

}  // namespace

std::string TlkImgWriter::TalkText(TlkFileSpec& file)
{
    std::string text = std::string(kFileHeader) + " " + kCondition + file.condition + "\r\n";
    for (TlkScriptSpec& script : file.scripts) {
        text += kNameHeader + script.name + " " + kCondition + script.condition + "\r\n";
        // Taken after the header is appended, so the range starts at the script's own first byte.
        script.offset = static_cast<uint32_t>(text.size());
        script.length = static_cast<uint32_t>(script.text.size());
        text += script.text;
    }
    return text;
}

TlkFileSpec TlkImgWriter::IndexTalkText(const std::string& name, const std::string& text)
{
    TlkFileSpec file;
    file.name = name;
    // Points into file.scripts, whose push_back may move the elements; it is therefore cleared at
    // every header and taken again after the push.
    TlkScriptSpec* open = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find("\r\n", pos);
        // A last line without CR LF ends at the end of the text.
        size_t next = end == std::string::npos ? text.size() : end + 2;
        const std::string line = text.substr(pos, (end == std::string::npos ? text.size() : end) - pos);
        const bool nameHeader = line.compare(0, sizeof kNameHeader - 1, kNameHeader) == 0;
        const bool fileHeader = line.compare(0, sizeof kFileHeader - 1, kFileHeader) == 0;
        if (nameHeader || fileHeader) {
            // The previous script ends where this header line begins.
            if (open)
                open->length = static_cast<uint32_t>(pos - open->offset);
            open = nullptr;
        }
        if (fileHeader) {
            file.condition = ConditionOf(line);
        } else if (nameHeader) {
            TlkScriptSpec script;
            std::string rest = line.substr(sizeof kNameHeader - 1);
            // Without a space, find gives npos and the whole rest becomes the name.
            script.name = rest.substr(0, rest.find(' '));
            script.condition = ConditionOf(line);
            script.offset = static_cast<uint32_t>(next);
            file.scripts.push_back(script);
            open = &file.scripts.back();
        }
        pos = next;
    }
    // No header follows the last script, so it runs to the end of the text.
    if (open)
        open->length = static_cast<uint32_t>(text.size() - open->offset);
    return file;
}

TlkImgWriter& TlkImgWriter::Add(const TlkFileSpec& file)
{
    files_.push_back(file);
    return *this;
}

std::string TlkImgWriter::Image() const
{
    std::string out;
    U32(out, static_cast<uint32_t>(files_.size()));
    for (const TlkFileSpec& file : files_) {
        Text(out, file.name);
        Text(out, file.condition);
        U32(out, static_cast<uint32_t>(file.scripts.size()));
        for (const TlkScriptSpec& script : file.scripts) {
            Text(out, script.name);
            Text(out, script.condition);
            U32(out, script.offset);
            U32(out, script.length);
        }
    }
    return out;
}
