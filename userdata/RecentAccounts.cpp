#include "userdata/RecentAccounts.h"

#include <algorithm>
#include <cstdint>

#include "foundation/core/TrimBlanks.h"
#include "foundation/data/ArchiveZip.h"
#include "foundation/sys/SysFiles.h"

namespace {

std::string AsciiLower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

void RecentAccounts::LoadAccountList(std::vector<std::string>& out) const
{
    if (places_.dataRoot.empty())
        return;
    ArchiveZip zip;
    if (!zip.Open((places_.dataRoot + kFileName).c_str(), true, 0) || !zip.OpenEntry(kFileName, nullptr))
        return;
    uint8_t bytes[4];
    if (!zip.Read(bytes, 4))
        return;
    uint32_t count = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    for (uint32_t i = 0; i < count; ++i) {
        // A count larger than the names stored ends at the first name that cannot be read, also
        // when the entry ends before the size its header declares; the names before it stay.
        std::string name;
        if (!ReadString(zip, name))
            break;
        name = TrimBlanks(name);
        if (!name.empty())
            out.push_back(name);
    }
}

void RecentAccounts::AddRecentAccount(const std::string& name) const
{
    if (places_.dataRoot.empty())
        return;
    std::vector<std::string> names;
    LoadAccountList(names);
    // Stored names are lower-cased, so the name is compared as it will be stored: a name typed
    // with capitals must not leave its earlier entry behind.
    std::string lower = AsciiLower(name);
    names.erase(std::remove(names.begin(), names.end(), lower), names.end());
    names.insert(names.begin(), lower);

    CreateDir(places_.dataRoot);
    ArchiveZip zip;
    if (!zip.Open((places_.dataRoot + kFileName).c_str(), false, 0) || !zip.NewEntry(kFileName))
        return;
    auto count = static_cast<uint32_t>(names.size());
    const uint8_t bytes[4] = {uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24)};
    zip.Write(bytes, 4);
    for (const std::string& n : names)
        WriteString(zip, n);
    zip.Close();
}
