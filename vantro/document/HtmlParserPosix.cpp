// Without the system there are no resources and no pictures: includes of "RES:" fail and
// picture elements carry none.
#include "vantro/document/HtmlParser.h"

bool HtmlParser::LoadResource(const char*, HtmlString&)
{
    return false;
}

HtmlPicture* HtmlParser::FetchImage(const char*, bool, COLORREF)
{
    return nullptr;
}

HtmlPicture* HtmlParser::MissingPicture()
{
    return nullptr;
}
