// The clipboard of the Wine build.
#include "gfx/picture/GfxImage.h"
#include "gfx/save/PictureSaving.h"

bool CopyPictureToClipboard(const GfxImage& image)
{
    return GfxImage::CopyToClipboard(image);
}
