// A custom child-window control ('<control>'): a window of any registered class with its styles,
// sized by the element's width and height, embedded in the text like a word.
#pragma once

#include "vantro/text/HtmlString.h"
#include "vantro/document/HtmlContent.h"
#include "vantro/document/HtmlFormControls.h"

// The units of a control's width and height.
namespace HtmlSizeUnit {
enum : int32_t { Pixels = 0, Points = 1, DialogUnits = 2, Percent = 3 };
}

// Leading blanks, decimal digits (no sign), then "%", "dlu" or "pt" (without case) choose the
// unit; anything else, or nothing, is pixels. An empty value or one without digits is 0.
int ParseSizeWithUnit(const char* value, int32_t* unit);

class HtmlControlElement : public HtmlElement {
public:
    explicit HtmlControlElement(int32_t elementId) : id(elementId) {}
    void Layout(HtmlLayoutContext& context) override;

    // The key of its section in the recycle list.
    int32_t id;
    HtmlString width;  // the attribute text with its unit
    HtmlString height;
    int32_t controlId = 0;
    HtmlString windowClass;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    HtmlFontStyle* font = nullptr;
};

// The box that owns a '<control>' window. It belongs to no form; as a focus item it gives the
// focus to its window.
class HtmlControlSection : public HtmlWindowBox {
public:
    // Creates the window at the given size as a child of the document's window (none when the
    // document has no window yet).
    HtmlControlSection(HtmlDocument* document, const HtmlFontRecord& font, const char* windowClass, uint32_t style,
                       uint32_t exStyle, int width, int height);
    void Draw(HtmlDC& dc) override;
    void Measure(HtmlMeasureDC& dc, int lineWidth, int* width, int* height, int* ascent) override;
};

// The system's dialog base units: low word horizontal, high word vertical.
long HtmlDialogBaseUnits();
