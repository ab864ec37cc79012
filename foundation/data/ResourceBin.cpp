#include "foundation/data/ResourceBin.h"

#include "foundation/script/CRunner.h"

#include <vector>

ResourceBin::ResourceBin() = default;

ResourceBin::~ResourceBin() = default;

bool ResourceBin::Load(const std::string& entryName, const std::string& archivePath, ZipFileSystem* index)
{
    // The loader copies what it keeps, so the bytes go with this function.
    std::vector<unsigned char> bytes;
    if (!ReadWholeEntry(archivePath, entryName, nullptr, bytes, index))
        return false;
    runner_ = std::make_unique<CRunner>(bytes.data(), unsigned(bytes.size()));
    return true;
}
