// Named, reference-counted objects loaded from one entry of one data archive, and the kinds that
// the common loader makes: texts and raw bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/core/ObjBase.h"

class ZipFileSystem;

class Resource : public ObjBase {
public:
    Resource() = default;
    ~Resource() override = default;

    // An extension point no kind of resource uses.
    virtual bool Attach(void*) { return false; }
    // Fills the resource from the entry `entryName` of the archive file `archivePath`.
    virtual bool Load(const std::string& entryName, const std::string& archivePath, ZipFileSystem* index);

    const std::string& GetName() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }

private:
    std::string name_;
};

// A text entry. Entries named *.tlk and *.txt are read with the archive password.
class ResourceString : public Resource {
public:
    bool Load(const std::string& entryName, const std::string& archivePath, ZipFileSystem* index) override;
    const std::string& GetText() const { return text_; }

private:
    std::string text_;
};

// The raw bytes of an entry.
class ResourceCommFile : public Resource {
public:
    bool Load(const std::string& entryName, const std::string& archivePath, ZipFileSystem* index) override;
    uint32_t GetSize() const { return static_cast<uint32_t>(data_.size()); }
    const unsigned char* GetData() const { return data_.data(); }

private:
    std::vector<unsigned char> data_;
};

// Reads a whole entry into `out` (sized to the entry): false, with a "[CPP]" line naming the
// entry, when the archive or the entry cannot be opened or the entry cannot be read in full.
// With an index that knows the entry, it is opened at its directory position without a search.
bool ReadWholeEntry(const std::string& archivePath, const std::string& entryName, const char* password,
                    std::vector<unsigned char>& out, const ZipFileSystem* index = nullptr);
