// Checks of the skeletal library's binary files (skeleton "CSF", animation "CAF", mesh "CMF",
// material "CRF") before any of their bytes reach the library, whose readers trust the counts they
// read: every file comes from a data archive and may be cut short or lie. A file passes only when
// its whole structure fits its bytes exactly, its counts are sane, and every index it holds points
// inside what it indexes. CalMemorySource then feeds the checked bytes to the library's loaders
// without ever reading past their end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/native/cal3d.h"

namespace CalFileCheck {

// Versions the library reads.
constexpr int32_t kFirstVersion = 699;
constexpr int32_t kLastVersion = 1100;

// `why` says what is wrong when a check fails.
bool Skeleton(const uint8_t* data, size_t size, std::string& why);
// Bone ids of the tracks must be below boneCount.
bool Animation(const uint8_t* data, size_t size, int boneCount, std::string& why);
// Influences must name bones below boneCount (boneCount < 0: not checked, for meshes that are
// never skinned); submeshes must fit the mesh buffers and their faces their vertices. The version
// must lie in [firstVersion, lastVersion].
bool Mesh(const uint8_t* data, size_t size, int boneCount, int32_t firstVersion, int32_t lastVersion, std::string& why);
bool Material(const uint8_t* data, size_t size, std::string& why);

}  // namespace CalFileCheck

// The library's data source over bytes in memory: reads past the end fail and leave it in error.
class CalMemorySource : public CalDataSource {
public:
    CalMemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool ok() const override { return !failed_; }
    void setError() const override { failed_ = true; }
    bool readBytes(void* buffer, int length) override;
    bool readFloat(float& value) override;
    bool readInteger(int& value) override;
    bool readString(std::string& value) override;

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    mutable bool failed_ = false;
};
