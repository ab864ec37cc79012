// A '<select>' field: its options and how many rows it shows; a list box when multiple, a
// drop-down combo box otherwise.
#pragma once

#include <memory>
#include <vector>

#include "vantro/document/HtmlForm.h"

class HtmlSelectElement : public HtmlFieldElement {
public:
    HtmlSelectElement(int32_t elementId, HtmlFontStyle* fontStyle) : HtmlFieldElement(elementId), font(fontStyle) {}

    // Appends and remembers it as the last option.
    void AddOption(HtmlOption* option);
    // One pair per selected option, in order.
    bool Collect(std::vector<HtmlFormPair>& pairs) override;
    // Places a list box or a combo box, reused under the element id.
    void Layout(HtmlLayoutContext& context) override;

    HtmlFontStyle* font;
    int32_t visibleRows = 4;
    bool list = false;
    std::vector<std::unique_ptr<HtmlOption>> options;
    HtmlOption* lastOption = nullptr;
};
