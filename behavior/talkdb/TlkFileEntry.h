// One ".tlk" file of the index: its name (lower-cased), its condition and its scripts, in the
// index's order and sorted by name for FindScript.
#pragma once

#include <string>
#include <vector>

#include "behavior/talkdb/TlkScriptEntry.h"

class TlkFileEntry {
public:
    TlkFileEntry() = default;
    ~TlkFileEntry() = default;
    // A copy's name index points into its own scripts.
    TlkFileEntry(const TlkFileEntry& other);
    TlkFileEntry& operator=(const TlkFileEntry& other);
    TlkFileEntry(TlkFileEntry&&) = default;
    TlkFileEntry& operator=(TlkFileEntry&&) = default;

    // The script of exactly that name (byte-wise), or null; of two scripts of one name, the one
    // the index lists first.
    TlkScriptEntry* FindScript(const char* name) const;
    // Sorts the name index over the scripts; call after the scripts are complete.
    void IndexScripts();

    std::string name;
    std::string condition;
    std::vector<TlkScriptEntry> scripts;
    std::vector<TlkScriptEntry*> scriptIndex;
};
