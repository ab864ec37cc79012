// One talk script of the index: its file's position in the database, its name as written, its
// condition (empty: never; "null": always) and the byte range of its text in its ".tlk" file.
#pragma once

#include <cstdint>
#include <string>

struct TlkScriptEntry {
    int fileIndex = 0;
    std::string name;
    std::string condition;
    uint32_t offset = 0;
    uint32_t length = 0;

    // The script's bytes cut from its file's text; false (and `out` empty) when the range reaches
    // beyond the text, which the index cannot vouch for.
    bool TextIn(const std::string& fileText, std::string& out) const;
};
