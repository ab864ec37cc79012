// The builder's includes and pictures from the resource module, the host and the base folder.
#include <windows.h>

#include "vantro/paint/HtmlImage.h"
#include "vantro/paint/HtmlPictureLoader.h"
#include "vantro/parse/HtmlParser.h"

bool HtmlParser::LoadResource(const char* name, HtmlString& text)
{
    HRSRC found = FindResourceA(resourceModule_, name, MAKEINTRESOURCEA(10));
    if (!found)
        found = FindResourceA(resourceModule_, name, MAKEINTRESOURCEA(23));
    if (!found)
        return false;
    HGLOBAL loaded = ::LoadResource(resourceModule_, found);
    const DWORD size = SizeofResource(resourceModule_, found);
    const auto* bytes = static_cast<const char*>(loaded ? LockResource(loaded) : nullptr);
    if (!bytes)
        return false;
    // The text ends at the resource's first zero byte.
    DWORD length = 0;
    while (length < size && bytes[length] != 0)
        ++length;
    text.AssignBytes(bytes, length);
    return true;
}

HtmlPicture* HtmlParser::FetchImage(const char* src, bool transparent, COLORREF key)
{
    return PictureForSource(defaults_, resourceModule_, hasBaseFolder_ ? baseFolder_.Text() : nullptr, src, transparent,
                            key);
}

HtmlPicture* HtmlParser::MissingPicture()
{
    auto* image = new HtmlImage;
    LoadMissingPicture(*image);
    return image;
}
