// The index of the data archives: for every zip archive of the data folder (but "ui.zip" and
// "tlk.zip", which their subsystems open themselves) its file name, CRC-32 and entry names, so
// that a resource is asked for by entry name alone.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/data/ArchiveZip.h"
#include "foundation/core/ObjBase.h"

struct ArchiveIndex {
    std::string fileName;
    std::vector<std::string> entries;
    uint32_t crc = 0;
    std::vector<ZipEntryPos> positions;  // of each entry, for opening it without a search
};

class ZipFileSystem : public ObjBase {
public:
    ZipFileSystem() = default;
    ~ZipFileSystem() override;

    // Stores the folder (with a trailing '\') and the extension filter (empty: none) and scans.
    void Init(const std::string& folder, const std::string& extension);
    // Data folder + file name of the first archive holding an entry of that name (ASCII letters
    // compare without case); empty when none does.
    std::string FindArchive(const std::string& name) const;
    // The directory position of the entry `name` in the indexed archive at `archivePath`; false
    // when that archive does not hold it (the caller then searches the archive itself).
    bool FindEntry(const std::string& archivePath, const std::string& name, ZipEntryPos& pos) const;
    // The directory position of the entry `name` in any archive, found as ArchiveZip::OpenEntry's
    // search finds it (ASCII letters without case; failing that, with '\' read as '/'), but from
    // the archive's directory learnt on the first look and kept while the file's size and time
    // stay: the pages and pictures of "ui.zip" are read one by one, each search a walk through
    // hundreds of entries. False when the archive cannot be read or does not hold the entry.
    bool FindEntryInArchive(const std::string& archivePath, const std::string& name, ZipEntryPos& pos) const;
    std::string GetDataFolder() const { return folder_; }
    void Clear();

    const std::vector<ArchiveIndex>& GetIndex() const { return index_; }

    // An entry name that may become part of a file path: relative, no drive, no ".." part.
    static bool IsSafeEntryName(const std::string& name);

private:
    void Scan();

    std::string folder_;
    std::string extension_;
    std::vector<ArchiveIndex> index_;
    // Upper-cased entry name -> (archive, entry) of its first holder: the linear search's answer,
    // found in constant time.
    std::unordered_map<std::string, std::pair<size_t, size_t>> first_;

    // An archive's directory as last read: upper-cased entry name -> position of its first entry.
    struct Directory {
        int64_t size = -1;
        int64_t time = 0;
        std::unordered_map<std::string, ZipEntryPos> first;
    };
    // Readers may come from more than one thread.
    mutable std::mutex directoriesLock_;
    mutable std::map<std::string, Directory> directories_;
};
