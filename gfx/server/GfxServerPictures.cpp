// The graphics server's sections for pictures: from pixels, from a picture resource, from a model
// resource at a size.
#include <cstring>
#include <vector>

#include "common/picture/DecodedPicture.h"
#include "foundation/data/Resource.h"
#include "foundation/data/ResourceMgr.h"
#include "gfx/models/ModelImg.h"
#include "gfx/server/DIBSection.h"
#include "gfx/server/GfxServer.h"

namespace {

// The picture model the graphics server's loader makes of a ".png" (bottom-up, premultiplied) as
// a decoded picture (top row first).
bool CopyModelImage(const ModelImg& image, DecodedPicture& picture)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const std::vector<uint8_t>& bytes = image.GetPixels();
    if (width <= 0 || height <= 0 || image.GetBytesPerPixel() != 4 ||
        bytes.size() != size_t(width) * size_t(height) * 4)
        return false;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(&picture.pixels[size_t(y) * size_t(width)], &bytes[size_t(height - 1 - y) * size_t(width) * 4],
                    size_t(width) * 4);
    return true;
}

// Decodes the picture resource of that name: premultiplied blue-green-red-alpha, top row first.
// The resource's bytes are only read.
bool DecodeResource(ResourceMgr* resources, const char* name, DecodedPicture& picture)
{
    if (resources == nullptr || name == nullptr)
        return false;
    const auto decode = [&picture](const ResourceCommFile& file) {
        const std::string_view bytes(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
        return DecodedPicture::Decode(bytes, picture) && !picture.empty();
    };
    // A shared resource when a loader keeps pictures by name, else the entry's bytes read afresh.
    if (Resource* resource = resources->Get(name)) {
        bool decoded = false;
        if (const auto* file = dynamic_cast<const ResourceCommFile*>(resource))
            decoded = decode(*file);
        else if (const auto* image = dynamic_cast<const ModelImg*>(resource))
            decoded = CopyModelImage(*image, picture);
        resources->Release(resource);
        return decoded;
    }
    ResourceCommFile file;
    return resources->LoadInto(name, &file) && decode(file);
}

}  // namespace

bool GfxServer::CreateDibFromPixels(const void* pixels, int width, int height, int bytesPerPixel, HWND window,
                                    bool flip, DIBSection& out)
{
    return out.CreateFromPixels(window, pixels, width, height, bytesPerPixel, flip, flip);
}

bool GfxServer::LoadPremultipliedToDib(ResourceMgr* resources, const char* name, HWND window, DIBSection& out)
{
    DecodedPicture picture;
    if (!DecodeResource(resources, name, picture)) {
        out.Free();
        return false;
    }
    return out.CreateFromPixels(window, picture.pixels.data(), picture.width, picture.height, 4, true, false);
}

bool GfxServer::LoadModelPictureToDib(ResourceMgr* resources, const char* name, HWND window, int width, int height,
                                      DIBSection& out)
{
    DecodedPicture picture;
    if (!DecodeResource(resources, name, picture)) {
        out.Free();
        return false;
    }
    if (width <= 0 || height <= 0) {
        width = picture.width;
        height = picture.height;
    }
    if (!out.Create(window, width, height, 4))
        return false;
    // Rendered at the asked size, nearest pixel, into the bottom-up rows of the section.
    uint32_t* to = out.Pixels();
    for (int y = 0; y < height; ++y) {
        const int sourceRow = int(int64_t(height - 1 - y) * picture.height / height);
        for (int x = 0; x < width; ++x) {
            const int sourceColumn = int(int64_t(x) * picture.width / width);
            to[size_t(y) * size_t(width) + size_t(x)] =
                picture.pixels[size_t(sourceRow) * size_t(picture.width) + size_t(sourceColumn)];
        }
    }
    return true;
}
