// Keeps the frame-cache folder under its limit: the files matching the pattern that carry only
// the archive attribute are deleted, least recently accessed first, until the total is no more
// than the limit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class FileCacheMgr {
public:
    struct CacheFile {
        std::string path;
        int64_t accessTime = 0;
        uint64_t size = 0;
    };

    FileCacheMgr() = default;
    virtual ~FileCacheMgr() = default;

    // Stores the values (a '\' appended to a folder that lacks one; an empty folder stays empty
    // and is never trimmed); whether the folder exists.
    bool Init(const std::string& folder, const std::string& pattern, int limitMb);
    // One trim; the number of files deleted.
    int Trim();

    // The files to delete, oldest access first, so that no more than `limitMb` megabytes remain.
    // Sizes count in full (64 bits).
    static std::vector<std::string> PickFilesToTrim(std::vector<CacheFile> files, int limitMb);

    const std::string& GetFolder() const { return folder_; }
    int GetLimit() const { return limitMb_; }

private:
    std::string pattern_;
    std::string folder_;
    int limitMb_ = 0;
};
