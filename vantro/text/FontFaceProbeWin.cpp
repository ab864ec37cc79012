// The system's font-family enumeration over the screen's device context.
#include "vantro/text/FontFaceCache.h"

#include <cstring>

#include <windows.h>

namespace {

int CALLBACK NoteFont(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM context)
{
    if (font->lfPitchAndFamily & FIXED_PITCH)
        reinterpret_cast<FontFaceEntry*>(context)->fixedPitch = true;
    // Ends the enumeration at the first font; the value also becomes the result of the enumeration
    // call, where it signals that a font was found.
    return -1;
}

}  // namespace

FontFaceEntry ProbeSystemFontFace(const char* face, int charset)
{
    LOGFONTA font;
    std::memset(&font, 0, sizeof(font));
    // Cuts a longer name to 31 characters plus the zero.
    lstrcpynA(font.lfFaceName, face, LF_FACESIZE);
    font.lfCharSet = static_cast<BYTE>(charset);
    FontFaceEntry entry;
    HDC screen = GetDC(nullptr);
    if (!screen)
        return entry;
    // With no matching font NoteFont never runs, so the result is not -1 and the entry stays all
    // false.
    entry.exists = EnumFontFamiliesExA(screen, &font, &NoteFont, reinterpret_cast<LPARAM>(&entry), 0) == -1;
    ReleaseDC(nullptr, screen);
    return entry;
}
