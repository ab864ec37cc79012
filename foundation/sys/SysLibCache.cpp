#include "foundation/sys/SysLibCache.h"

#include <cstring>
#include <unordered_map>

#include "foundation/sys/SysChecksum.h"

namespace {

// Owns the cache for the life of the program; at exit it forgets the handles without releasing
// the libraries, whose own teardown may already have run.
class SysLibUtil {
public:
    std::unordered_map<uint32_t, HMODULE> libraries;
};

SysLibUtil& Cache()
{
    static SysLibUtil cache;
    return cache;
}

uint32_t KeyOf(const char* dllName)
{
    return Crc32(dllName, static_cast<unsigned>(std::strlen(dllName)));
}

}  // namespace

FARPROC GetDllProc(const char* dllName, const char* functionName)
{
    if (!dllName || !functionName)
        return nullptr;
    auto& libraries = Cache().libraries;
    uint32_t key = KeyOf(dllName);
    auto found = libraries.find(key);
    HMODULE module = nullptr;
    if (found != libraries.end()) {
        module = found->second;
    } else {
        module = LoadLibraryA(dllName);
        if (!module)
            return nullptr;
        libraries.emplace(key, module);
    }
    return GetProcAddress(module, functionName);
}

void FreeCachedDll(const char* dllName)
{
    if (!dllName)
        return;
    auto& libraries = Cache().libraries;
    auto found = libraries.find(KeyOf(dllName));
    if (found == libraries.end())
        return;
    FreeLibrary(found->second);
    libraries.erase(found);
}
