// A picture model (".png"): the decoded pixels of one picture entry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/models/Model.h"

class ModelImg : public Model {
public:
    bool Load(const std::string& entryName, const std::string& archivePath, ZipFileSystem* index) override;

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    int GetBytesPerPixel() const { return bytesPerPixel_; }
    // Rows bottom-up, blue, green, red, alpha, premultiplied.
    const std::vector<uint8_t>& GetPixels() const { return pixels_; }

private:
    int width_ = 0;
    int height_ = 0;
    int bytesPerPixel_ = 0;
    std::vector<uint8_t> pixels_;
};
