// "accounts.dat" from hostile bytes. The reader takes the data root, so each input is written as
// "accounts.dat" into a folder made for it under /tmp and removed afterwards. Bit 0 of the first
// byte picks what the rest is: the whole file (the zip container included), or only the entry's
// content, stored as the program stores it. Names come back trimmed and never blank.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/userdata/RecentAccounts.h"
#include "foundation/core/TrimBlanks.h"
#include "foundation/data/ArchiveZip.h"

namespace {

bool WriteRaw(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

bool WriteEntry(const std::string& path, const uint8_t* data, size_t size)
{
    ArchiveZip zip;
    if (!zip.Open(path.c_str(), false, 0) || !zip.NewEntry(RecentAccounts::kFileName))
        return false;
    bool written = size == 0 || zip.Write(data, static_cast<int>(size));
    return zip.Close() && written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    char pattern[] = "/tmp/felbix-fuzz-accountsXXXXXX";
    const char* folder = mkdtemp(pattern);
    if (!folder)
        std::abort();
    UserDataPlaces places;
    places.dataRoot = std::string(folder) + "/";
    const std::string path = places.dataRoot + RecentAccounts::kFileName;

    const bool written = data[0] & 1 ? WriteEntry(path, data + 1, size - 1) : WriteRaw(path, data + 1, size - 1);
    std::vector<std::string> names;
    if (written)
        RecentAccounts(places).LoadAccountList(names);
    std::remove(path.c_str());
    rmdir(folder);
    if (!written)
        std::abort();

    for (const std::string& name : names) {
        if (name.empty() || TrimBlanks(name) != name)
            std::abort();
    }
    return 0;
}
