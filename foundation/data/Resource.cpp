/*
 * Reads one archive entry into memory and hands it to a resource as text or as raw bytes. Both
 * Load overrides go through ReadWholeEntry, which opens the archive, locates the entry through the
 * index or by name, and reads it in growing steps. The text kind picks a password by file
 * extension first; the raw kind passes none.
 */
#include "foundation/data/Resource.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "common/packet/ic_char_traits.h"
#include "foundation/core/Log.h"
#include "foundation/data/ArchiveZip.h"
#include "foundation/data/DataMgrServer.h"
#include "foundation/sys/SysPath.h"
#include "foundation/data/ZipFileSystem.h"

namespace {

// What a whole-entry read asks for first, before the entry has shown that it holds more.
constexpr size_t kFirstReadBytes = 64 * 1024;

bool NeedsPassword(const std::string& entryName)
{
    ic_string ext(GetExtFromPath(entryName).c_str());
    return ext == ".tlk" || ext == ".txt";
}

}  // namespace

// The base kind ignores its arguments and fails, so a kind that does not override Load can never
// be filled from an archive.
bool Resource::Load(const std::string&, const std::string&, ZipFileSystem*)
{
    return false;
}

bool ReadWholeEntry(const std::string& archivePath, const std::string& entryName, const char* password,
                    std::vector<unsigned char>& out, const ZipFileSystem* index)
{
    ArchiveZip zip;
    if (!zip.Open(archivePath.c_str(), true, 0)) {
        Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "cannot open archive %s\n", archivePath.c_str());
        return false;
    }
    ZipEntryPos pos;
    // The second lookup runs only when the first fails, and whichever succeeds fills `pos`. With
    // no index, or with both failing, the entry is opened by its name instead.
    const bool known = index && (index->FindEntry(archivePath, entryName, pos) ||
                                 index->FindEntryInArchive(archivePath, entryName, pos));
    if (!(known ? zip.OpenEntryAt(pos, password) : zip.OpenEntry(entryName.c_str(), password))) {
        Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "cannot open %s in %s\n", entryName.c_str(),
            archivePath.c_str());
        return false;
    }
    // The size is what the archive's directory claims. The buffer grows with the bytes that really
    // arrive (doubling), so an entry that claims gigabytes it does not hold costs no more memory
    // than it holds.
    const size_t size = static_cast<size_t>(zip.Size());
    // A failure before this point leaves `out` as the caller passed it; a later one empties it, so
    // a partial entry is never handed over.
    out.clear();
    size_t done = 0;
    while (done < size) {
        // A 200 KB entry is read in steps of 64, 64 and 72 KB, which leaves `out` exactly the
        // entry's size. An entry of size 0 skips the loop and succeeds with no bytes.
        const size_t step = std::min(size - done, std::max(done, kFirstReadBytes));
        try {
            out.resize(done + step);
        } catch (const std::bad_alloc&) {
            Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "no memory for %s (%zu bytes)\n",
                entryName.c_str(), size);
            out.clear();
            return false;
        }
        if (!zip.Read(out.data() + done, static_cast<int>(step))) {
            Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "cannot read %s in %s in full\n",
                entryName.c_str(), archivePath.c_str());
            out.clear();
            return false;
        }
        done += step;
    }
    return true;
}

bool ResourceString::Load(const std::string& entryName, const std::string& archivePath, ZipFileSystem* index)
{
    std::string password;
    if (NeedsPassword(entryName))
        password = DataMgrServer::CurrentArchivePassword();
    std::vector<unsigned char> bytes;
    if (!ReadWholeEntry(archivePath, entryName, password.c_str(), bytes, index))
        return false;
    // The old text is replaced only once the whole entry has been read, so a failed Load keeps it.
    text_.assign(bytes.begin(), bytes.end());
    return true;
}

bool ResourceCommFile::Load(const std::string& entryName, const std::string& archivePath, ZipFileSystem* index)
{
    // The bytes go straight into `data_`, so a Load that fails while reading leaves it empty
    // rather than with its earlier contents.
    return ReadWholeEntry(archivePath, entryName, nullptr, data_, index);
}
