// Link regions and the focus frame, through GDI regions.
#include <windows.h>

#include "vantro/document/HtmlDocument.h"
#include "vantro/document/HtmlLink.h"
#include "vantro/paint/HtmlDC.h"

// Builds the union of the rectangles of the link's boxes, so a link wrapped over two lines gives
// one region of two parts. The caller owns the result and must delete it.
HRGN LinkRegion(HtmlLink* link)
{
    if (link->boxes.empty())
        return nullptr;
    // CombineRgn needs an existing region as its destination, so the union starts from an empty
    // one.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (HtmlItemSection* box : link->boxes) {
        HRGN part = CreateRectRgnIndirect(&box->rect);
        CombineRgn(region, region, part, RGN_OR);
        DeleteObject(part);
    }
    return region;
}

void FocusFrame(HtmlLink* link, HtmlDC& dc)
{
    if (!link->document || !link->document->FocusCuesShown())
        return;
    if (HRGN region = LinkRegion(link)) {
        FrameDottedRegion(dc, region);
        DeleteObject(region);
    }
}

// Answers the first link in index order whose id matches without regard to case.
HRGN ItemRegion(HtmlDocument* document, const char* id)
{
    if (!id || !id[0])
        return nullptr;
    for (size_t i = 0; i < document->LinkCount(); ++i) {
        HtmlLink* link = document->Link(i);
        if (!link->id.IsEmpty() && link->id.CompareNoCase(id) == 0)
            return LinkRegion(link);
    }
    return nullptr;
}
