// "tlk.img" from the data archives through the index reader: nothing is read beyond the bytes,
// every kept script belongs to a kept file, every name without a NUL byte is found by itself
// (a C string cannot name the others), and a pick over the result returns one of its scripts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "behavior/conditions/ScriptValOP.h"
#include "behavior/talkdb/TalkScriptDb.h"
#include "testing/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (felbix_fuzz::QuietStdout(), true);
    (void)quiet;
    // A copy of exactly the input, so a read past it is a read past a heap block.
    std::vector<unsigned char> bytes(data, data + size);
    TalkScriptDb db;
    db.Load(bytes.empty() ? nullptr : bytes.data(), bytes.size());
    for (int i = 0; i < db.GetFileCount(); ++i) {
        TlkFileEntry* file = db.GetFile(i);
        felbix_fuzz::Check(file != nullptr);
        felbix_fuzz::Check(file->name.find('\0') != std::string::npos || db.FindFile(file->name.c_str()) != nullptr);
        for (const TlkScriptEntry& script : file->scripts) {
            felbix_fuzz::Check(script.fileIndex == i);
            felbix_fuzz::Check(script.name.find('\0') != std::string::npos ||
                               file->FindScript(script.name.c_str()) != nullptr);
        }
    }
    ScriptValOP context;
    if (TlkScriptEntry* picked = db.Pick(&context))
        felbix_fuzz::Check(db.GetFile(picked->fileIndex) != nullptr);
    return 0;
}
