/*
 * Answers which archive holds an entry, and where, without reopening archives for each question.
 * Init scans the folder into index_, and first_ maps each upper-cased name to a pair of subscripts
 * into it, so the two must be filled and cleared together. FindArchive and FindEntry read that
 * index, which has no lock. FindEntryInArchive works apart from it: it keeps a directory per
 * archive path in directories_, read on demand and guarded by directoriesLock_.
 */
#include "foundation/data/ZipFileSystem.h"

#include <sys/stat.h>

#include <cstdio>

#include "common/packet/ic_char_traits.h"
#include "foundation/core/Log.h"
#include "foundation/data/ArchiveCRC32.h"
#include "foundation/data/ArchiveZip.h"
#include "foundation/sys/SysFiles.h"
#include "foundation/sys/SysPath.h"

namespace {

// The sizes are compared first, so the character comparison stays inside both strings.
bool SameNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && ic_char_traits<char>::compare(a.data(), b.data(), a.size()) == 0;
}

// Makes the keys of both name maps. Names stored and names looked up must both pass through it, or
// the lookup misses.
std::string Upper(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        c = static_cast<char>(ic_char_traits<char>::upper(c));
    return out;
}

}  // namespace

ZipFileSystem::~ZipFileSystem()
{
    Clear();
}

void ZipFileSystem::Init(const std::string& folder, const std::string& extension)
{
    folder_ = folder;
    extension_ = extension;
    if (!EndsWithBackslash(folder_))
        folder_ += '\\';
    // Scan appends to index_, and emplace keeps existing keys, so leftovers from an earlier folder
    // would win over the new ones.
    index_.clear();
    first_.clear();
    {
        std::lock_guard<std::mutex> hold(directoriesLock_);
        directories_.clear();
    }
    // No folder, no scan: a bare "\" would list the root of the drive.
    if (folder.empty())
        return;
    Scan();
}

void ZipFileSystem::Clear()
{
    folder_.clear();
    index_.clear();
    first_.clear();
    std::lock_guard<std::mutex> hold(directoriesLock_);
    directories_.clear();
}

// Both separators count, whatever the platform. A ".." is refused as a whole part: "a/../b" fails,
// while "a/..b" passes.
bool ZipFileSystem::IsSafeEntryName(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return false;
    if (name.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

bool ZipFileSystem::FindEntryInArchive(const std::string& archivePath, const std::string& name, ZipEntryPos& pos) const
{
    // The search compares names shorter than its 256-byte limit, against entry names cut there.
    constexpr size_t kMaxName = 256;
    if (name.empty() || name.size() >= kMaxName)
        return false;
    struct stat file {};
    const std::string native = NativeFilePath(archivePath);
    if (native.empty() || stat(native.c_str(), &file) != 0)
        return false;
    // Whole time in nanoseconds, so two writes within one second can still be told apart.
    const int64_t time = static_cast<int64_t>(file.st_mtim.tv_sec) * 1000000000 + file.st_mtim.tv_nsec;
    // Held while the archive is read too: a second thread asking for the same archive waits and
    // then uses the finished directory. The reference and iterator below also depend on it.
    std::lock_guard<std::mutex> hold(directoriesLock_);
    Directory& directory = directories_[archivePath];
    // A new Directory has size -1, which no file has, so the first look at a path reads the
    // archive.
    if (directory.size != static_cast<int64_t>(file.st_size) || directory.time != time) {
        directory = Directory();
        ArchiveZip zip;
        if (!zip.Open(archivePath.c_str(), true, 0)) {
            // Without this an empty record would stay behind for a file that did not open. The
            // next call tries afresh.
            directories_.erase(archivePath);
            return false;
        }
        ZipEntryInfo info;
        // emplace ignores a key already present, so of two entries whose names differ just in case
        // the earlier one is kept.
        for (bool more = zip.FirstEntry(); more && zip.GetEntryInfo(&info); more = zip.NextEntry()) {
            const std::string entry = info.name;
            ZipEntryPos at;
            if (entry.size() <= kMaxName && zip.GetEntryPos(&at))
                directory.first.emplace(Upper(entry), at);
        }
        // These values were taken before the archive was opened. If the file is replaced in
        // between, its new size or time differs at the next call and the directory is read again.
        directory.size = static_cast<int64_t>(file.st_size);
        directory.time = time;
    }
    auto found = directory.first.find(Upper(name));
    // The name as given goes first, so an entry really stored with '\' is preferred to one with
    // '/'.
    if (found == directory.first.end() && name.find('\\') != std::string::npos) {
        std::string slashed = name;
        for (char& c : slashed)
            if (c == '\\')
                c = '/';
        found = directory.first.find(Upper(slashed));
    }
    if (found == directory.first.end())
        return false;
    pos = found->second;
    return true;
}

// Archives are indexed in the order ListFolder gives them, and that order decides which one owns a
// name held by several.
void ZipFileSystem::Scan()
{
    std::vector<SysDirItem> items;
    if (!ListFolder(folder_, "*.*", items))
        return;
    for (const SysDirItem& item : items) {
        if (item.attributes & kAttrDirectory)
            continue;
        if (!extension_.empty() && !SameNoCase(GetExtFromPath(item.name), extension_))
            continue;
        if (SameNoCase(item.name, "ui.zip") || SameNoCase(item.name, "tlk.zip"))
            continue;
        const std::string path = folder_ + item.name;
        // This checksum covers the archive file's own bytes, not the contents of its entries.
        ArchiveCRC32 crc;
        crc.Open(path.c_str(), true, 0);
        ArchiveZip zip;
        if (!zip.Open(path.c_str(), true, 0)) {
            Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault, "%s is not a zip archive; not indexed\n",
                item.name.c_str());
            continue;
        }
        ArchiveIndex record;
        record.fileName = item.name;
        record.crc = crc.GetCRC();
        ZipEntryInfo info;
        for (bool more = zip.FirstEntry(); more && zip.GetEntryInfo(&info); more = zip.NextEntry()) {
            // Folder markers and empty files have neither CRC nor size. They are left out, so
            // FindArchive does not find them.
            if (info.crc == 0 && info.uncompressedSize == 0)
                continue;
            if (!IsSafeEntryName(info.name)) {
                Log(LogLevel::kWarning, LogTag::kCpp, ConsoleColor::kDefault, "%s: entry name %s refused\n",
                    item.name.c_str(), info.name);
                continue;
            }
            ZipEntryPos pos;
            zip.GetEntryPos(&pos);
            // Must come before the pushes: both sizes are the subscripts the new items are about
            // to get. The fifth indexed entry of the third indexed archive is stored as (2, 4). A
            // name already known keeps its first holder.
            first_.emplace(Upper(info.name), std::make_pair(index_.size(), record.entries.size()));
            // entries and positions grow together, since FindEntry uses one subscript for both.
            record.entries.push_back(info.name);
            record.positions.push_back(pos);
        }
        zip.Close();
        index_.push_back(std::move(record));
    }
}

std::string ZipFileSystem::FindArchive(const std::string& name) const
{
    auto found = first_.find(Upper(name));
    return found == first_.end() ? std::string() : folder_ + index_[found->second.first].fileName;
}

bool ZipFileSystem::FindEntry(const std::string& archivePath, const std::string& name, ZipEntryPos& pos) const
{
    auto found = first_.find(Upper(name));
    // The path is compared exactly, case included, so it should be spelled as FindArchive returns
    // it.
    if (found != first_.end() && folder_ + index_[found->second.first].fileName == archivePath) {
        pos = index_[found->second.first].positions[found->second.second];
        return true;
    }
    // first_ knows just the first holder of a name. When the caller names a later archive with the
    // same entry, its record is searched here.
    for (const ArchiveIndex& record : index_) {
        if (folder_ + record.fileName != archivePath)
            continue;
        for (size_t i = 0; i < record.entries.size(); ++i) {
            if (SameNoCase(record.entries[i], name)) {
                pos = record.positions[i];
                return true;
            }
        }
    }
    return false;
}
