// The native build's files: Windows paths become POSIX paths by turning '\' into '/'.
#include "foundation/sys/SysFiles.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

namespace {

// Matches a whole name against a pattern without regard to case: '*' stands for any run of
// characters, even an empty one, and '?' for exactly one. "*.dat" matches "A.DAT".
bool WildMatch(const char* pattern, const char* name)
{
    for (; *pattern; ++pattern, ++name) {
        if (*pattern == '*') {
            for (const char* rest = name;; ++rest) {
                // Tries the rest of the pattern at each remaining position, including the
                // terminating zero, so a trailing '*' matches an empty rest.
                if (WildMatch(pattern + 1, rest))
                    return true;
                if (!*rest)
                    return false;
            }
        }
        if (!*name)
            return false;
        if (*pattern != '?' &&
            std::toupper(static_cast<unsigned char>(*pattern)) != std::toupper(static_cast<unsigned char>(*name)))
            return false;
    }
    return *name == 0;
}

}  // namespace

std::string NativeFilePath(const std::string& path)
{
    std::string out = path;
    for (size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        // A lead byte with nothing after it is left as it is.
        if (c >= 0x81 && c <= 0xFE && i + 1 < out.size())
            ++i;  // GBK trail bytes may be 0x5C and are never separators
        else if (c == '\\')
            out[i] = '/';
    }
    return out;
}

bool CreateDir(const std::string& path)
{
    // Only the last folder of the path is created; its parent must exist.
    return mkdir(NativeFilePath(path).c_str(), 0777) == 0;
}

void ForceDeleteFile(const std::string& path)
{
    std::string native = NativeFilePath(path);
    chmod(native.c_str(), 0666);
    unlink(native.c_str());
}

bool PathExists(const std::string& path)
{
    if (path.size() <= 1)
        return false;
    std::string probe = path;
    if (probe.back() == '\\')
        probe.pop_back();
    struct stat st;
    // stat follows symbolic links, so a link whose target is gone counts as missing.
    return stat(NativeFilePath(probe).c_str(), &st) == 0;
}

bool ListFolder(const std::string& folder, const std::string& pattern, std::vector<SysDirItem>& out)
{
    std::string native = NativeFilePath(folder);
    DIR* dir = opendir(native.empty() ? "." : native.c_str());
    if (!dir)
        return false;
    // By Windows custom "*.*" means every name. WildMatch would demand a dot and drop "README".
    bool all = pattern == "*.*";
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (!all && !WildMatch(pattern.c_str(), name.c_str()))
            continue;
        struct stat st;
        // An entry that vanished since readdir, or a dangling link, is left out and the listing
        // goes on.
        if (stat((native + "/" + name).c_str(), &st) != 0)
            continue;
        SysDirItem item;
        item.name = name;
        if (S_ISDIR(st.st_mode)) {
            item.attributes = kAttrDirectory;
        } else {
            // Read-only means that nobody has a write bit: mode 0444 gives 0x21, mode 0644 gives
            // 0x20.
            item.attributes = kAttrArchive | ((st.st_mode & 0222) ? 0u : static_cast<uint32_t>(kAttrReadOnly));
            item.size = static_cast<uint64_t>(st.st_size);
        }
        // These ticks count from 1970, so compare them only with times from this same
        // implementation.
        item.accessTime = int64_t(st.st_atim.tv_sec) * 10000000 + st.st_atim.tv_nsec / 100;
        item.writeTime = int64_t(st.st_mtim.tv_sec) * 10000000 + st.st_mtim.tv_nsec / 100;
        // Items are appended; whatever the caller left in the vector stays.
        out.push_back(item);
    }
    closedir(dir);
    return true;
}
