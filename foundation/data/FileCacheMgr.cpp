#include "foundation/data/FileCacheMgr.h"

#include <algorithm>

#include "foundation/sys/SysFiles.h"
#include "foundation/sys/SysPath.h"

bool FileCacheMgr::Init(const std::string& folder, const std::string& pattern, int limitMb)
{
    folder_ = folder;
    pattern_ = pattern;
    limitMb_ = limitMb < 0 ? 0 : limitMb;
    // An empty folder stays empty, so Trim does nothing: a bare "\" would have it list, and
    // delete from, the root of the drive.
    AppendBackslash(folder_);
    return PathExists(folder_);
}

std::vector<std::string> FileCacheMgr::PickFilesToTrim(std::vector<CacheFile> files, int limitMb)
{
    std::vector<std::string> victims;
    uint64_t total = 0;
    for (const CacheFile& f : files)
        total += f.size;
    const uint64_t limit = uint64_t(limitMb < 0 ? 0 : limitMb) * 1048576u;
    if (total <= limit)
        return victims;
    std::sort(files.begin(), files.end(),
              [](const CacheFile& a, const CacheFile& b) { return a.accessTime < b.accessTime; });
    for (const CacheFile& f : files) {
        if (total <= limit)
            break;
        victims.push_back(f.path);
        total -= f.size;
    }
    return victims;
}

int FileCacheMgr::Trim()
{
    std::vector<SysDirItem> items;
    if (folder_.empty() || !ListFolder(folder_, pattern_, items))
        return 0;
    std::vector<CacheFile> files;
    for (const SysDirItem& item : items) {
        // Only plain cache files: anything read-only, hidden, system or otherwise marked, and
        // every folder, is the user's or the system's and stays.
        if (item.attributes != kAttrArchive)
            continue;
        files.push_back({folder_ + item.name, item.accessTime, item.size});
    }
    std::vector<std::string> victims = PickFilesToTrim(std::move(files), limitMb_);
    // A file that cannot be deleted (open by the graphics side) counts as removed for this trim
    // and is tried again at the next.
    for (const std::string& path : victims)
        ForceDeleteFile(path);
    return static_cast<int>(victims.size());
}
