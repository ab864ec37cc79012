// The talk-script index: "tlk.img" of "emofiles.zip" read whole into memory, its files found by
// name and its scripts picked by condition. Built at start-up and on request; every rebuild
// invalidates the entries handed out before.
//
// "tlk.img", little-endian, no header: u32 file count, then per file u16 name length, name,
// u16 condition length, condition, u32 script count, then per script u16 name length, name,
// u16 condition length, condition, u32 offset and u32 length of its text in the ".tlk" file.
// Lengths are below 0x8000.
#pragma once

#include <cstddef>
#include <vector>

#include "behavior/talkdb/TlkFileEntry.h"

class ConditionWords;
class ScriptValOP;

class TalkScriptDb {
public:
    TalkScriptDb() = default;
    TalkScriptDb(const TalkScriptDb&) = delete;
    TalkScriptDb& operator=(const TalkScriptDb&) = delete;

    // Reads "tlk.img" of "emofiles.zip" in the data folder; see Load.
    void BuildDB();
    // Rebuilds from an image. A missing, short or damaged image (a count or length beyond the
    // data, a length of 0x8000 or more) keeps the files read completely before the damage,
    // reports it and returns false; nothing beyond `size` is read.
    bool Load(const unsigned char* data, size_t size);

    // The file of exactly that name (names are stored lower-cased), or null; of two files of one
    // name, the one the image lists first.
    TlkFileEntry* FindFile(const char* name) const;
    TlkFileEntry* GetFile(int index);
    int GetFileCount() const { return static_cast<int>(files_.size()); }

    // A script whose file's condition and own condition hold in `context`, chosen at random among
    // all such scripts; null when none does. Prints how every condition was judged. The learned-word
    // functions ask `words` (null: no word is learned).
    TlkScriptEntry* Pick(ScriptValOP* context, ConditionWords* words = nullptr);

private:
    std::vector<TlkFileEntry> files_;
    std::vector<TlkFileEntry*> fileIndex_;
};
