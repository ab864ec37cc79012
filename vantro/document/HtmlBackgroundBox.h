// The box that paints the background of a table or a cell and its bevelled edge: light on the
// top and left, dark on the bottom and right.
#pragma once

#include "vantro/document/HtmlContent.h"
#include "vantro/document/HtmlSection.h"

class HtmlDC;

class HtmlBackgroundBox : public HtmlItemSection {
public:
    HtmlBackgroundBox(HtmlDocument* document, const HtmlBackgroundStyle& background, COLORREF dark, COLORREF light,
                      int bevel)
        : HtmlItemSection(document, HtmlSectionKind::Background),
          background(background),
          darkColour(dark),
          lightColour(light),
          bevelWidth(bevel)
    {
    }
    void Draw(HtmlDC& dc) override;

    HtmlBackgroundStyle background;
    COLORREF darkColour;
    COLORREF lightColour;
    int bevelWidth;
};

// Whether a background paints anything: a colour, a picture, a left-right or top-bottom
// gradient, or a centre stop with any other stop.
bool HasBackground(const HtmlBackgroundStyle& background);

#ifdef _WIN32
// Paints the background into r by the first rule that applies (picture, horizontal gradient,
// vertical gradient, centre gradients, colour); false when none does.
bool PaintBackground(HtmlDC& dc, const HtmlBackgroundStyle& background, const RECT& r);
#endif
