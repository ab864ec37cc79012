// A model: a shared, counted resource that the resource manager loads once per name through the
// graphics server's loader, which picks the kind by the name's extension. This base loads nothing;
// the kinds override Load.
#pragma once

#include <string>

#include "foundation/data/Resource.h"

class Model : public Resource {
public:
    ~Model() override = default;

    // False here.
    bool Load(const std::string& entryName, const std::string& archivePath, ZipFileSystem* index) override;
};
