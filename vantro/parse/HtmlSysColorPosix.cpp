// Natively there is no desktop to ask: the classic scheme's colours, as COLORREFs.
#include "vantro/parse/HtmlColorTables.h"

namespace {

const uint32_t kClassicColors[] = {
    0xC0C0C0,  // scrollbar
    0x808000,  // background (desktop)
    0x800000,  // active caption
    0x808080,  // inactive caption
    0xC0C0C0,  // menu
    0xFFFFFF,  // window
    0x000000,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0xFFFFFF,  // caption text
    0xC0C0C0,  // active border
    0xC0C0C0,  // inactive border
    0x808080,  // application workspace
    0x800000,  // highlight
    0xFFFFFF,  // highlight text
    0xC0C0C0,  // button face
    0x808080,  // button shadow
    0x808080,  // grey text
    0x000000,  // button text
    0xC0C0C0,  // inactive caption text
    0xFFFFFF,  // button highlight
    0x000000,  // 3D dark shadow
    0xDFDFDF,  // 3D light
    0x000000,  // info text
    0xE1FFFF,  // info background
    0xB5B5B5,  // (unused)
    0x800000,  // hot light
    0xD08410,  // gradient active caption
    0xB5B5B5,  // gradient inactive caption
    0x800000,  // menu highlight
    0xC0C0C0,  // menu bar
};

}  // namespace

uint32_t HtmlSysColor(int index)
{
    if (index < 0 || index >= static_cast<int>(sizeof(kClassicColors) / sizeof(kClassicColors[0])))
        return 0;
    return kClassicColors[index];
}
