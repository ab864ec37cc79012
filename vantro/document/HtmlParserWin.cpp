// The builder's includes and pictures from the resource module, the host and the base folder.
#include <windows.h>

#include "vantro/paint/HtmlImage.h"
#include "vantro/paint/HtmlPictureLoader.h"
#include "vantro/paint/HtmlResStream.h"
#include "vantro/document/HtmlParser.h"

bool HtmlParser::LoadResource(const char* name, HtmlString& text)
{
    return HtmlLoadResourceText(resourceModule_, name, text);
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
