// A custom child-window control ('<control>'): a registered window class with its styles, sized
// by the element's width and height.
#pragma once

#include "vantro/document/HtmlString.h"
#include "vantro/sections/HtmlContent.h"

class HtmlControlElement : public HtmlElement {
public:
    explicit HtmlControlElement(int32_t elementId) : id(elementId) {}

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
