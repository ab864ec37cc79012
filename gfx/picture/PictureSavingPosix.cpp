// The native build has no clipboard.
#include "gfx/picture/PictureSaving.h"

bool CopyPictureToClipboard(const GfxImage&)
{
    return false;
}
