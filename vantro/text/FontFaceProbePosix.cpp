// Without the system's fonts no face counts as installed.
#include "vantro/text/FontFaceCache.h"

FontFaceEntry ProbeSystemFontFace(const char*, int)
{
    return FontFaceEntry{};
}
