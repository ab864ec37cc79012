/*
 * Splits and joins path strings by walking them one character at a time, so that the second byte
 * of a double-byte character is never tested as a separator or dot. SplitPath does the cutting,
 * and the three getters reassemble its parts.
 */
#include "foundation/sys/SysPath.h"

namespace {

bool IsGbkLeadByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

// Walks the characters of a path, reporting the byte offset of each single-byte character.
template <class Visit>
void ForEachSingleByte(const std::string& path, Visit visit)
{
    for (size_t i = 0; i < path.size(); ++i) {
        // A lead byte at the very end has no partner and is visited as a single byte.
        if (IsGbkLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
            ++i;  // the trail byte is part of this character
            continue;
        }
        visit(i, path[i]);
    }
}

}  // namespace

// "C:\dir.v1\a.tar.gz" gives "C:", "\dir.v1\", "a.tar" and ".gz".
SysPathParts SplitPath(const std::string& path)
{
    SysPathParts parts;
    size_t start = 0;
    if (path.size() >= 2 && path[1] == ':' && !IsGbkLeadByte(static_cast<unsigned char>(path[0]))) {
        parts.drive = path.substr(0, 2);
        start = 2;
    }
    const std::string rest = path.substr(start);
    size_t nameStart = 0;
    size_t lastDot = std::string::npos;
    ForEachSingleByte(rest, [&](size_t i, char c) {
        if (c == '\\' || c == '/') {
            nameStart = i + 1;
            // A dot before a separator belongs to a folder name, so it must not start the
            // extension.
            lastDot = std::string::npos;
        } else if (c == '.') {
            lastDot = i;
        }
    });
    parts.dir = rest.substr(0, nameStart);
    if (lastDot == std::string::npos) {
        parts.name = rest.substr(nameStart);
    } else {
        parts.name = rest.substr(nameStart, lastDot - nameStart);
        parts.ext = rest.substr(lastDot);
    }
    return parts;
}

bool EndsWithBackslash(const std::string& path)
{
    bool ends = false;
    // A final double-byte character is not visited, which leaves the result false.
    ForEachSingleByte(path, [&](size_t i, char c) { ends = c == '\\' && i + 1 == path.size(); });
    return ends;
}

void AppendBackslash(std::string& path)
{
    if (!path.empty() && !EndsWithBackslash(path))
        path += '\\';
}

std::string GetFileNameFromPath(const std::string& path)
{
    SysPathParts parts = SplitPath(path);
    return parts.name + parts.ext;
}

std::string GetDirFromPath(const std::string& path)
{
    SysPathParts parts = SplitPath(path);
    return parts.drive + parts.dir;
}

std::string GetExtFromPath(const std::string& path)
{
    return SplitPath(path).ext;
}
