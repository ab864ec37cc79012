// Path-string helpers. Paths are narrow strings in the program's code page (GBK): a trail byte
// of a double-byte character may be 0x5C, which is never taken for a backslash.
#pragma once

#include <string>

// The parts of a path, split as the C library's _splitpath splits it under the GBK code page.
struct SysPathParts {
    std::string drive;  // "C:" or empty
    std::string dir;    // up to and including the last '\' or '/'
    std::string name;   // the file name without its extension
    std::string ext;    // from the last '.' of the file name on, with the dot
};

SysPathParts SplitPath(const std::string& path);

// True when the path's last character is a single-byte '\'.
bool EndsWithBackslash(const std::string& path);

// Appends '\' unless the path already ends with one; an empty path stays empty.
void AppendBackslash(std::string& path);

std::string GetFileNameFromPath(const std::string& path);  // name plus extension
std::string GetDirFromPath(const std::string& path);       // drive plus directory
std::string GetExtFromPath(const std::string& path);       // extension with its dot
