// A model: a shared, counted resource that the resource manager loads once per name through the
// graphics server's loader, which picks the kind by the name's extension. This base loads nothing;
// the kinds override Load.
#pragma once

#include <string>
#include <vector>

#include "foundation/data/Resource.h"

class Model : public Resource {
public:
    ~Model() override = default;

    // False here.
    bool Load(const std::string& entryName, const std::string& archivePath, ZipFileSystem* index) override;

    // Reads a whole entry by name from whichever archive of the index holds it: false when there is
    // no index, no archive holds the name, or it cannot be read in full.
    bool ReadEntry(const std::string& name, std::vector<unsigned char>& out) const;

protected:
    // The archive index given to the last Load, for the entries a model names itself.
    ZipFileSystem* index_ = nullptr;
};
