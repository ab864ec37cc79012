// Writes zip archives with minizip: deflated or stored entries, entries encrypted with the
// traditional zip password cipher, folder entries. Test fixtures and the sample-data packer use
// it. Windows-free; paths are the C library's.
#pragma once

#include <string>
#include <vector>

class ZipBuilder {
public:
    enum Method { kStored = 0, kDeflated = 8 };

    ZipBuilder& Add(const std::string& name, const std::string& data, Method method = kDeflated,
                    const std::string& password = std::string());
    // A folder entry: the name ending in '/', no data.
    ZipBuilder& AddFolder(const std::string& name);
    // Writes the archive (replacing any file of that name); false when minizip fails.
    bool Save(const std::string& path) const;

private:
    struct Entry {
        std::string name;
        std::string data;
        Method method;
        std::string password;
    };
    std::vector<Entry> entries_;
};
