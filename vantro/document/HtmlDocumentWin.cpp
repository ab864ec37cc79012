// The document's dealings with the system: its resources, its drawing with the background rules,
// the scrolling container's clipped drawing and the shared GDI objects.
#include <windows.h>

#include <algorithm>
#include <memory>

#include "vantro/document/HtmlBackgroundBox.h"
#include "vantro/document/HtmlDocument.h"
#include "vantro/document/HtmlScrollContainer.h"
#include "vantro/paint/HtmlDC.h"
#include "vantro/paint/HtmlDefaults.h"
#include "vantro/paint/HtmlGdiCache.h"
#include "vantro/paint/HtmlPicture.h"
#include "vantro/paint/HtmlResStream.h"
#include "vantro/document/HtmlParser.h"

// Runs when the last document goes; the caches survive it while they are marked as kept.
void ReleaseSharedPainting()
{
    if (!GdiCachesKept())
        ClearGdiCaches();
}

HMODULE ProcessModule()
{
    // A null name gives the module of the running executable. The handle is not counted, so nobody
    // has to free it.
    return GetModuleHandleA(nullptr);
}

bool HtmlDocument::LoadResource(HMODULE module, const char* name)
{
    if (!HtmlLoadResourceText(module, name, source_))
        return false;
    // The parser gets the module passed in, not the document's own resource module. A failed parse
    // returns before AfterLoad, so tree, focus and animation go on as they were.
    HtmlParser parser(source_.Text(), source_.Length(), module, nullptr, *defaults_);
    std::unique_ptr<HtmlContent> made(parser.Parse(nullptr));
    if (!made)
        return false;
    ClearDocument();
    root_ = std::move(made);
    AfterLoad();
    return true;
}

namespace {

// A clip region of a view rectangle, in device coordinates.
HRGN ClipTo(HtmlDC& dc, const RECT& r)
{
    // Clip regions are in device coordinates and ignore the window origin, so it is taken off: a
    // left edge of 50 with an origin of 30 clips at 20.
    POINT origin = {0, 0};
    GetWindowOrgEx(dc.hdc, &origin);
    HRGN region = CreateRectRgn(r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y);
    // The context takes a copy of the region, so the handle still belongs to the caller, who
    // passes it to Unclip.
    SelectClipRgn(dc.hdc, region);
    return region;
}

void Unclip(HtmlDC& dc, HRGN region)
{
    // This removes clipping altogether and does not bring back an earlier region, so clips cannot
    // be nested.
    SelectClipRgn(dc.hdc, nullptr);
    if (region)
        DeleteObject(region);
}

}  // namespace

// The first match wins: picture, left to right, top to bottom, the two centre forms, then the
// plain colour. False means that nothing was set and the caller must fill the area.
bool PaintBackground(HtmlDC& dc, const HtmlBackgroundStyle& b, const RECT& r)
{
    if (b.picture) {
        HRGN clip = ClipTo(dc, r);
        TileImage(r.left, r.top, r.right - r.left, r.bottom - r.top, dc.hdc, b.picture, 0);
        Unclip(dc, clip);
        return true;
    }
    if (b.left.set && b.right.set) {
        FillGradientH(dc, r, b.left.colour, b.right.colour);
        return true;
    }
    if (b.top.set && b.bottom.set) {
        FillGradientV(dc, r, b.top.colour, b.bottom.colour);
        return true;
    }
    // Left and right together were handled above, so just one is set here; its colour runs to the
    // centre and back. In a width of 101 the halves are 50 and 51.
    if (b.center.set && !b.top.set && !b.bottom.set && (b.left.set || b.right.set)) {
        const COLORREF x = b.left.set ? b.left.colour : b.right.colour;
        const LONG middle = r.left + (r.right - r.left) / 2;
        FillGradientH(dc, RECT{r.left, r.top, middle, r.bottom}, x, b.center.colour);
        FillGradientH(dc, RECT{middle, r.top, r.right, r.bottom}, b.center.colour, x);
        return true;
    }
    if (b.center.set && (b.top.set != b.bottom.set)) {
        const COLORREF y = b.top.set ? b.top.colour : b.bottom.colour;
        const LONG middle = r.top + (r.bottom - r.top) / 2;
        FillGradientV(dc, RECT{r.left, r.top, r.right, middle}, y, b.center.colour);
        FillGradientV(dc, RECT{r.left, middle, r.right, r.bottom}, b.center.colour, y);
        return true;
    }
    if (b.background.set) {
        if (HBRUSH brush = GetBrush(dc, b.background.colour))
            FillRect(dc.hdc, &r, brush);
        return true;
    }
    return false;
}

void HtmlDocument::Draw(HtmlDC& dc)
{
    HBRUSH brush = nullptr;
    // A brush from this hook replaces the background colours and the background picture alike.
    if (GetBackgroundBrush(dc.hdc, &brush) && brush) {
        FillRect(dc.hdc, &rect, brush);
    } else if (!transparent) {
        if (!root_ || !PaintBackground(dc, root_->background, rect)) {
            if (HBRUSH fill = GetBrush(dc, defaults_->backColor))
                FillRect(dc.hdc, &rect, fill);
        }
        HtmlPicture* picture = root_ ? root_->backgroundPicture : nullptr;
        if (picture && picture->FrameCount() != 0) {
            HRGN clip = ClipTo(dc, rect);
            // The tiles start at the scrolled origin and cover at least the view, so this picture
            // moves with the content.
            TileImage(rect.left - ScrollX(), rect.top - ScrollY(),
                      std::max(ContentWidth(), int(rect.right - rect.left)),
                      std::max(ContentHeight(), int(rect.bottom - rect.top)), dc.hdc, picture, animationFrame_);
            Unclip(dc, clip);
        }
    }
    HtmlScrollContainer::Draw(dc);
}

void HtmlScrollContainer::Draw(HtmlDC& dc)
{
    // The children get a clip of their own, after the background's has been removed.
    HRGN clip = ClipTo(dc, rect);
    DrawChildren(dc);
    Unclip(dc, clip);
}

void HtmlScrollContainer::DrawChildren(HtmlDC& dc)
{
    RECT area;
    if (!IntersectRect(&area, &dc.updateRect, &rect))
        return;
    // Children are drawn in list order, so a later one covers an earlier one; those outside the
    // part to repaint are skipped.
    for (int i = 0; i < Count(); ++i) {
        HtmlSection* child = Child(i);
        RECT meet;
        if (IntersectRect(&meet, &child->rect, &area))
            child->Draw(dc);
    }
}
