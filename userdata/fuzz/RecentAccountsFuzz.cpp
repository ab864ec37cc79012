// "accounts.dat" from hostile bytes. The reader takes the data root, so each input is written as
// "accounts.dat" into a folder made for it under /tmp and removed afterwards. The first byte (mod
// 3) picks what the rest is:
//   0  the whole file, the zip container included;
//   1  the entry's content, stored as the program stores it;
//   2  two 32-bit sizes (little-endian) and the entry's content, stored unpacked with the sizes
//      after the data, as another writer may leave it: the central directory announces the given
//      sizes, whatever the data holds. The zip library is not instrumented, so this is how the
//      fuzzer gets to the sizes the reader trusts.
// Names come back trimmed and never blank.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "userdata/RecentAccounts.h"
#include "common/native/zlib.h"
#include "foundation/core/TrimBlanks.h"
#include "foundation/data/ArchiveZip.h"

namespace {

void Put16(std::string& out, uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool WriteRaw(const std::string& path, const std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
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

// One stored entry with general-purpose flag bit 3: the local header holds no sizes, so the
// reader takes the central directory's.
std::string StoredWithSizes(uint32_t compressed, uint32_t uncompressed, const uint8_t* data, size_t size)
{
    const std::string name = RecentAccounts::kFileName;
    const uint32_t crc = static_cast<uint32_t>(crc32(0, data, static_cast<uInt>(size)));
    std::string file;
    Put32(file, 0x04034b50);
    for (uint32_t value : {20u, 8u, 0u, 0u, 0u})  // version, flags, method, time, date
        Put16(file, value);
    for (int i = 0; i < 3; ++i)
        Put32(file, 0);
    Put16(file, static_cast<uint32_t>(name.size()));
    Put16(file, 0);
    file += name;
    file.append(reinterpret_cast<const char*>(data), size);
    Put32(file, 0x08074b50);
    Put32(file, crc);
    Put32(file, compressed);
    Put32(file, uncompressed);

    const auto directoryAt = static_cast<uint32_t>(file.size());
    Put32(file, 0x02014b50);
    for (uint32_t value : {20u, 20u, 8u, 0u, 0u, 0u})  // made by, version, flags, method, time, date
        Put16(file, value);
    Put32(file, crc);
    Put32(file, compressed);
    Put32(file, uncompressed);
    Put16(file, static_cast<uint32_t>(name.size()));
    for (int i = 0; i < 4; ++i)  // extra, comment, disk, internal attributes
        Put16(file, 0);
    Put32(file, 0);  // external attributes
    Put32(file, 0);  // local header offset
    file += name;
    const auto directorySize = static_cast<uint32_t>(file.size()) - directoryAt;

    Put32(file, 0x06054b50);
    for (uint32_t value : {0u, 0u, 1u, 1u})
        Put16(file, value);
    Put32(file, directorySize);
    Put32(file, directoryAt);
    Put16(file, 0);
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int mode = data[0] % 3;
    if (mode == 2 && size < 9)
        return 0;
    char pattern[] = "/tmp/felbix-fuzz-accountsXXXXXX";
    const char* folder = mkdtemp(pattern);
    if (!folder)
        std::abort();
    UserDataPlaces places;
    places.dataRoot = std::string(folder) + "/";
    const std::string path = places.dataRoot + RecentAccounts::kFileName;

    bool written = false;
    if (mode == 0)
        written = WriteRaw(path, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    else if (mode == 1)
        written = WriteEntry(path, data + 1, size - 1);
    else
        written = WriteRaw(path, StoredWithSizes(Get32(data + 1), Get32(data + 5), data + 9, size - 9));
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
