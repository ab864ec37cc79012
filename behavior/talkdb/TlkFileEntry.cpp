/*
 * Keeps a name-sorted list of pointers beside a file's scripts and searches it by bisection. The
 * pointers refer into the entry's own script vector, so copying has to rebuild them, and a change
 * to the vector calls for IndexScripts again.
 */
#include "behavior/talkdb/TlkFileEntry.h"

#include <algorithm>
#include <cstring>

TlkFileEntry::TlkFileEntry(const TlkFileEntry& other)
    : name(other.name), condition(other.condition), scripts(other.scripts)
{
    scriptIndex.reserve(other.scriptIndex.size());
    // Each pointer becomes its position in the source's vector, then the address at that position
    // here.
    for (const TlkScriptEntry* entry : other.scriptIndex)
        scriptIndex.push_back(&scripts[static_cast<size_t>(entry - other.scripts.data())]);
}

TlkFileEntry& TlkFileEntry::operator=(const TlkFileEntry& other)
{
    if (this != &other) {
        // The move takes over the copy's heap blocks, to which its index already points.
        TlkFileEntry copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void TlkFileEntry::IndexScripts()
{
    scriptIndex.clear();
    scriptIndex.reserve(scripts.size());
    for (TlkScriptEntry& entry : scripts)
        scriptIndex.push_back(&entry);
    std::stable_sort(scriptIndex.begin(), scriptIndex.end(),
                     [](const TlkScriptEntry* a, const TlkScriptEntry* b) { return a->name < b->name; });
}

TlkScriptEntry* TlkFileEntry::FindScript(const char* wanted) const
{
    if (!wanted)
        return nullptr;
    const std::string key(wanted);
    auto it = std::lower_bound(scriptIndex.begin(), scriptIndex.end(), key,
                               [](const TlkScriptEntry* entry, const std::string& k) { return entry->name < k; });
    return it != scriptIndex.end() && (*it)->name == key ? *it : nullptr;
}
