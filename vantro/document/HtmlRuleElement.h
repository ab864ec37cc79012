// Horizontal rules ('<hr>') and pictures ('<img>'): each element places one section. Pictures
// may float to the left or right edge of the flow and may be animated frame by frame.
#pragma once

#include "vantro/text/HtmlString.h"
#include "vantro/document/HtmlContent.h"
#include "vantro/document/HtmlSection.h"

class HtmlRuleElement : public HtmlElement {
public:
    HtmlRuleElement(int32_t align, int32_t size, int32_t width, bool noShade, COLORREF colour)
        : alignment(align), size(size), width(width), noShade(noShade), colour(colour)
    {
    }
    void Layout(HtmlLayoutContext& context) override;

    int32_t alignment;
    int32_t size;
    int32_t width;  // pixels, or minus a percentage of the line
    bool noShade;
    COLORREF colour;
};

class HtmlRuleSection : public HtmlItemSection {
public:
    HtmlRuleSection(HtmlDocument* document, bool noShade, COLORREF colour);
    void Draw(HtmlDC& dc) override;

    bool noShade;
    COLORREF colour;
};

class HtmlImageElement : public HtmlElement {
public:
    HtmlImageElement(int32_t width, int32_t height, int32_t border, const HtmlString& src, int32_t align,
                     HtmlPicture* picture, const HtmlString& alt, int32_t elementId)
        : width(width),
          height(height),
          border(border),
          src(src),
          alt(alt),
          alignment(align),
          picture(picture),
          id(elementId)
    {
    }
    void Layout(HtmlLayoutContext& context) override;

    int32_t width;  // 0 natural, negative a percentage
    int32_t height;
    int32_t border;
    HtmlString src;
    HtmlString alt;
    int32_t alignment;
    HtmlPicture* picture;  // the root flow's picture cache holds it
    int32_t id;
};

// A picture box; reusable, so an animation keeps its frame across layouts.
class HtmlImageSection : public HtmlItemSection {
public:
    HtmlImageSection(HtmlDocument* document, HtmlPicture* picture, int border);
    ~HtmlImageSection() override;
    void Draw(HtmlDC& dc) override;
    void OnTimer(int id) override;

    HtmlPicture* picture;
    int border;
    int animationTimer = -1;
    int frame = 0;
};
