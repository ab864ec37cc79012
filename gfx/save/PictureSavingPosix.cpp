// The native build has no clipboard.
#include "gfx/save/PictureSaving.h"

bool CopyPictureToClipboard(const GfxImage&)
{
    return false;
}
