// Files and folders as the program names them (narrow Windows paths in the system code page),
// declared without Windows headers so that Windows-free code can use them. The Wine build
// implements them with Win32 calls, the native build with POSIX calls ('\' taken as '/').
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// CreateDirectoryA; false also when the folder exists.
bool CreateDir(const std::string& path);
// Clears read-only and the other attributes, then deletes the file.
void ForceDeleteFile(const std::string& path);
// A file or folder of that name exists; one trailing '\' is ignored. A path of one character or
// less counts as missing.
bool PathExists(const std::string& path);

// The path under which the C library (and through it zlib and minizip, which are native
// libraries) opens the file named `path`. Empty when the name cannot be mapped.
std::string NativeFilePath(const std::string& path);

enum : uint32_t {
    kAttrReadOnly = 0x01,
    kAttrHidden = 0x02,
    kAttrSystem = 0x04,
    kAttrDirectory = 0x10,
    kAttrArchive = 0x20,
    kAttrNormal = 0x80,
};

struct SysDirItem {
    std::string name;         // without the folder
    uint32_t attributes = 0;  // FILE_ATTRIBUTE_* bits
    uint64_t size = 0;        // the whole size, all 64 bits
    int64_t accessTime = 0;   // last access, 100-ns units; only the order matters
    int64_t writeTime = 0;    // last change, 100-ns units; only the order matters
};

// The items of `folder` (which ends with '\') that match the wildcard `pattern` ("*.*", "*.dat"),
// in the order the system lists them, "." and ".." left out. False when the listing cannot start.
bool ListFolder(const std::string& folder, const std::string& pattern, std::vector<SysDirItem>& out);
