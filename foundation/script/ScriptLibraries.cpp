/*
 * Decides which library names a script may bind and looks up typed entries for Kalvent's exports,
 * building a catalogue for each Api table under a lock.
 */
#include "foundation/script/ScriptLibraries.h"

#include "common/packet/ic_char_traits.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

std::vector<ScriptNative> KalventExports(const Kalvent::Api& k)
{
    // Pointer deduces the argument and result types from each member, so the codes follow the
    // signatures in Kalvent::Api.
    return {
        ScriptNative::Pointer("CreateObj", k.CreateObj),
        ScriptNative::Pointer("DeleteObj", k.DeleteObj),
        ScriptNative::Pointer("CallMethod", k.CallMethod),
        ScriptNative::Pointer("CreateKeyVal", k.CreateKeyVal),
        ScriptNative::Pointer("DeleteKeyVal", k.DeleteKeyVal),
        ScriptNative::Pointer("SetInt", k.SetInt),
        ScriptNative::Pointer("GetInt", k.GetInt),
        ScriptNative::Pointer("SetFloat", k.SetFloat),
        ScriptNative::Pointer("GetFloat", k.GetFloat),
        ScriptNative::Pointer("SetString", k.SetString),
        ScriptNative::Pointer("GetString", k.GetString),
        ScriptNative::Pointer("SetLong", k.SetLong),
        ScriptNative::Pointer("GetLong", k.GetLong),
    };
}

}  // namespace

namespace ScriptLibraries {

bool IsAllowed(const std::string& fileName)
{
    const ic_string name(fileName.c_str(), fileName.size());
    return name == "kalvent.dll" || name == "kalvent";
}

const ScriptNative* Export(const Kalvent::Api& kalvent, const std::string& name)
{
    // One catalogue per set of exports, made on first use and kept for the run.
    static std::mutex lock;
    // Keyed by the table's address, so a table must stay in place. Map nodes do not move and a
    // catalogue is not changed after it is made, so returned pointers hold after the lock is
    // released.
    static std::map<const Kalvent::Api*, std::vector<ScriptNative>> catalogues;
    std::lock_guard<std::mutex> guard(lock);
    auto it = catalogues.find(&kalvent);
    if (it == catalogues.end())
        it = catalogues.emplace(&kalvent, KalventExports(kalvent)).first;
    for (const ScriptNative& n : it->second) {
        // An export with a null target counts as missing, so its thunk is not handed out.
        if (n.name == name)
            return n.target ? &n : nullptr;
    }
    return nullptr;
}

}  // namespace ScriptLibraries
