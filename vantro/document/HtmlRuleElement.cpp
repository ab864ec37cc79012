/*
 * Places rules and pictures in the flow and runs picture animation. Each Layout works out a box
 * size from the element's attributes and the current line, adds a section to the context, then
 * moves the line or pen on. A picture's section may come back from the document's recycled boxes,
 * found by element id, and then keeps its frame and timer. After that the section drives itself,
 * as each timer tick shows the next frame and starts the timer for the one after.
 */
#include "vantro/document/HtmlRuleElement.h"

#include <algorithm>
#include <cmath>

#include "vantro/text/HtmlAttributeValues.h"
#include "vantro/document/HtmlDocument.h"
#include "vantro/document/HtmlLayoutContext.h"
#include "vantro/paint/HtmlDefaults.h"
#include "vantro/paint/HtmlPicture.h"

void HtmlRuleElement::Layout(HtmlLayoutContext& c)
{
    // A view narrower than its margins leaves no room, never a negative one.
    const int lineWidth = std::max(0, c.lineRight - c.lineLeft);
    // Hostile sizes are cut, so no coordinate overflows.
    const int width = BoundedPixels(this->width);
    // A positive width is used as it is, the rest is a percentage: -50 on a line of 600 gives 300.
    // Measuring on a line of 0x7FFF counts a percentage as 1, as -100 would otherwise claim the
    // full 32767.
    int w;
    if (width > 0)
        w = width;
    else if (c.measureOnly && lineWidth == 0x7FFF)
        w = 1;
    else
        w = static_cast<int>(static_cast<float>(-width) * static_cast<float>(lineWidth) * 0.01f);
    int x = c.lineLeft;
    // Alignment shifts the rule only in a real layout and when it leaves room: 300 wide on a line
    // from 0 to 600 starts at 150 for alignment 2 and at 300 for 3.
    if (!c.measureOnly && w != lineWidth) {
        if (alignment == 2)
            x = c.lineLeft + (lineWidth - w) / 2;
        else if (alignment == 3)
            x = c.lineRight - w;
    }
    const int h = c.dc.ScaleY(BoundedPixels(size));
    auto* section = new HtmlRuleSection(c.document, noShade, colour);
    c.AddBox(section);
    section->SetRect(RECT{x, c.y, x + w, c.y + h});
    c.NewLine(false);
    c.y = c.lineBottom + h;
}

HtmlRuleSection::HtmlRuleSection(HtmlDocument* doc, bool flat, COLORREF rgb)
    : HtmlItemSection(doc, HtmlSectionKind::Rule), noShade(flat), colour(rgb)
{
    // A shaded rule draws only its edges, so what lies behind shows through; a flat one fills its
    // whole rectangle.
    if (!noShade)
        SetTransparent(true);
}

void HtmlImageElement::Layout(HtmlLayoutContext& c)
{
    int w = 0;
    int h = 0;
    if (picture) {
        const int* size = picture->Size();
        w = c.dc.ScaleX(size[0]);
        h = c.dc.ScaleY(size[1]);
    }
    // Hostile sizes are cut, so no coordinate overflows.
    const int width = BoundedPixels(this->width);
    const int height = BoundedPixels(this->height);
    const int border = BoundedPixels(this->border);
    w = BoundedPixels(w);
    h = BoundedPixels(h);
    if (width < 0)
        w = c.lineRight - c.lineLeft;
    else if (width > 0)
        w = c.dc.ScaleX(width);
    if (height != 0)
        h = c.dc.ScaleY(height);
    // The border is added on both sides, so it enlarges the box rather than shrinking the picture.
    w += c.dc.ScaleX(2 * border);
    h += c.dc.ScaleY(2 * border);
    // The break must come before top and x are read, since it starts a new line. With 150 left on
    // the line, a box 200 wide moves down.
    if (w > c.lineRight - c.penX)
        c.NewLine(true);

    const int top = c.y;
    int x = c.penX;
    int ascent = h;
    switch (alignment) {
    case 1: {
        x = c.lineLeft;
        const int oldLeft = c.lineLeft;
        c.lineLeft = c.lineLeft + w + g_htmlDefaults.imageGap;
        // The float records the narrowed edge and its own bottom, down to which lines stay beside
        // it.
        c.PushLeftFloat(c.lineLeft, top + h);
        // The pen moves past the float only if the line was still empty; content already placed
        // keeps its position.
        if (c.penX == oldLeft)
            c.penX = c.lineLeft;
        break;
    }
    case 3:
        x = c.lineRight - w;
        c.lineRight = x - g_htmlDefaults.imageGap;
        c.PushRightFloat(c.lineRight, top + h);
        break;
    case 4: ascent = c.dc.Ascent(); break;
    case 2:
    case 5: ascent = h / 2; break;
    default: break;
    }

    // A recycled box keeps the picture and border it was built with; only a new one takes them
    // from this element.
    auto* section = static_cast<HtmlImageSection*>(c.document->TakeRecycled(id, HtmlSectionKind::Image));
    if (!section) {
        section = new HtmlImageSection(c.document, picture, border);
        section->key = id;
    }
    if (!alt.IsEmpty())
        section->title = alt;
    c.AddBox(section);
    section->SetRect(RECT{x, top, x + w, top + h});
    // Floats stand outside the line, so they neither advance the pen nor affect its ascent.
    if (alignment != 1 && alignment != 3) {
        c.penX += w;
        c.SetAscent(ascent);
    }
}

HtmlImageSection::HtmlImageSection(HtmlDocument* doc, HtmlPicture* image, int frameBorder)
    : HtmlItemSection(doc, HtmlSectionKind::Image), picture(image), border(frameBorder)
{
    reusable = true;
    // The parent must be set before StartTimer, which passes the request up and returns 0 without
    // one.
    parent = doc;
    if (picture && picture->FrameCount() != 0 && picture->FrameDelay(0) != 0) {
        const int timer = StartTimer(this, picture->FrameDelay(0));
        // A failed start returns 0, stored as -1, the mark for no timer that the destructor and
        // OnTimer test.
        animationTimer = timer ? timer : -1;
    }
}

HtmlImageSection::~HtmlImageSection()
{
    if (animationTimer != -1)
        StopTimer(animationTimer);
}

void HtmlImageSection::OnTimer(int timerId)
{
    // Other ids, such as the tip timer's, belong to the base class.
    if (timerId != animationTimer || animationTimer == -1) {
        HtmlItemSection::OnTimer(timerId);
        return;
    }
    const unsigned count = picture ? picture->FrameCount() : 0;
    // Frames wrap round: with three, 2 is followed by 0. Without a picture the count is 0 and the
    // frame stays 0.
    if (++frame >= static_cast<int>(count))
        frame = 0;
    // Frames can have different delays, so the timer is replaced at each step instead of left
    // running.
    StopTimer(animationTimer);
    const int timer = picture ? StartTimer(this, picture->FrameDelay(frame)) : 0;
    animationTimer = timer ? timer : -1;
    InvalidateSelf();
}
