/*
 * Reads the same text in two ways. ReadAccountServer splits it all at tabs and line feeds and
 * picks out two keys, while ReadUpdaterLines walks line by line and stops at the first empty line;
 * UpdaterFoldersToCreate filters the latter's pairs. So an account key below a blank line is still
 * found, but a "dir" there is not.
 */
#include "app/UpdateCfg.h"

#include <cstring>

#include "foundation/core/TrimBlanks.h"
#include "foundation/core/TextSplit.h"

const char kDefaultAccountServer[] = "127.0.0.1";
const char kDefaultAccountPort[] = "8888";

namespace {

bool StartsWith(const std::string& text, const char* prefix)
{
    // Case counts, and so does a blank before the key: " svr_ip=" does not match.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

}  // namespace

void ReadAccountServer(const std::string& bytes, AccountServerSetting& setting)
{
    std::vector<std::string> pieces;
    SplitByDelimiters(pieces, bytes, "\t\n");
    for (const std::string& piece : pieces) {
        const bool isAddress = StartsWith(piece, "svr_ip=");
        if (!isAddress && !StartsWith(piece, "svr_port="))
            continue;
        // A key without a value stores an empty string over the default; a key that is absent
        // leaves the setting alone.
        const std::string value = TrimBlanks(piece.substr(piece.find('=') + 1));
        (isAddress ? setting.address : setting.port) = value;
    }
}

std::vector<std::pair<std::string, std::string>> ReadUpdaterLines(const std::string& bytes)
{
    // Lines longer than the reader's buffer arrive as several pieces, as they did with its
    // line reader; each piece is a line of its own.
    constexpr size_t kMaxLine = 2047;
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        const size_t lineEnd = end == std::string::npos ? bytes.size() : end + 1;
        // The line feed counts towards the length: 3,000 bytes with it come as 2,047 and then 953.
        // Since take is at least 1, the loop always moves on.
        const size_t take = lineEnd - pos > kMaxLine ? kMaxLine : lineEnd - pos;
        std::string line = bytes.substr(pos, take);
        pos += take;
        // Removes the line end before the test for empty, so a line of just "\r\n" also ends the
        // reading.
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        if (line.empty())
            break;
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        // Only the first '=' splits: "a=b=c" gives "a" and "b=c".
        pairs.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    return pairs;
}

std::vector<std::string> UpdaterFoldersToCreate(const std::string& bytes)
{
    std::vector<std::string> folders;
    for (const auto& pair : ReadUpdaterLines(bytes)) {
        if (pair.first != "dir")
            continue;
        const std::string folder = TrimBlanks(pair.second);
        if (folder.find(':') != std::string::npos)
            folders.push_back(folder);
    }
    return folders;
}
