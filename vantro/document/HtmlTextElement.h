// A run of text in one font and colour, broken into lines and placed as text boxes.
#pragma once

#include "vantro/text/HtmlString.h"
#include "vantro/text/HtmlWindowTypes.h"
#include "vantro/paint/HtmlFontRecord.h"
#include "vantro/document/HtmlContent.h"
#include "vantro/document/HtmlSection.h"

class HtmlTextElement : public HtmlElement {
public:
    HtmlTextElement(const HtmlString& text, HtmlFontStyle* font, int colourGiven, COLORREF colour, bool hasBackground,
                    COLORREF background, bool preformatted);

    // Exactly one blank.
    bool IsBlank() const override;
    void Layout(HtmlLayoutContext& context) override;

    HtmlString text;
    HtmlString title;
    HtmlFontStyle* font;  // interned in the flow
    int colourGiven;
    COLORREF textColour;
    bool preformatted;
    bool hasBackground;
    COLORREF backgroundColour;

private:
    void AddBox(HtmlLayoutContext& context, HtmlFontRecord* record, const char* begin, const char* end, int width,
                int height, int ascent);
};

// One piece of a text run on one line. It shares its font record with the layout.
class HtmlTextBox : public HtmlItemSection {
public:
    HtmlTextBox(HtmlDocument* document, const char* text, int length, HtmlFontRecord* font,
                const HtmlTextElement& from);
    // A box of its own colour and no background (list markers).
    HtmlTextBox(HtmlDocument* document, const char* text, int length, HtmlFontRecord* font, COLORREF colour);
    ~HtmlTextBox() override;

    void Draw(HtmlDC& dc) override;

    HtmlString text;
    HtmlFontRecord* font;
    int colourGiven;
    COLORREF textColour;
    bool hasBackground;
    COLORREF backgroundColour;
};
