// Writes talk-script files and their index "tlk.img" for the sample data and for test fixtures.
// A talk file is "@fileinfo param=regexp=<file condition>" and then its scripts, each a header
// line "@name param=<name> param=regexp=<condition>" followed by its text; the index records each
// script's condition and the byte range of its text (the lines after its header, up to the next
// header). Lines end in CR LF. Windows-free, standard library only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TlkScriptSpec {
    std::string name;
    std::string condition;
    std::string text;  // the script's lines, CR LF after each
    // Set by the writer, or by hand for a damaged index.
    uint32_t offset = 0;
    uint32_t length = 0;
};

struct TlkFileSpec {
    std::string name;
    std::string condition;
    std::vector<TlkScriptSpec> scripts;
};

class TlkImgWriter {
public:
    // The text of a talk file with its headers; sets every script's offset and length.
    static std::string TalkText(TlkFileSpec& file);
    // Reads the headers of a talk file's text into a file record with byte ranges.
    static TlkFileSpec IndexTalkText(const std::string& name, const std::string& text);

    // Adds a record as it is (offsets and lengths included).
    TlkImgWriter& Add(const TlkFileSpec& file);
    // The index of every record added, in order.
    std::string Image() const;

private:
    std::vector<TlkFileSpec> files_;
};
