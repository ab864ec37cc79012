// A compiled script from a data archive: the machine built from the entry's bytes. An image that
// the loader refuses still makes a resource; its machine runs nothing.
#pragma once

#include "foundation/data/Resource.h"

#include <memory>
#include <string>

class CRunner;

class ResourceBin : public Resource {
public:
    ResourceBin();
    ~ResourceBin() override;

    bool Load(const std::string& entryName, const std::string& archivePath, ZipFileSystem* index) override;
    // The machine, or null when the entry could not be read.
    CRunner* GetRunner() const { return runner_.get(); }

private:
    std::unique_ptr<CRunner> runner_;
};
