// Lists ('<ul>', '<ol>', '<dir>', '<menu>'): one flow per item and the marker kind that turns an
// item number into its marker text.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "vantro/text/HtmlString.h"
#include "vantro/document/HtmlContent.h"

class HtmlListItem : public HtmlContent {
public:
    explicit HtmlListItem(const HtmlDefaults& defaults) : HtmlContent(defaults) {}
    void SetValue(int32_t number)
    {
        hasValue = true;
        value = number;
    }

    HtmlString markerFace;
    int32_t markerSize = 3;
    uint8_t markerBold = 0;
    uint8_t markerItalic = 0;
    uint8_t markerUnderline = 0;
    uint8_t markerStrikeOut = 0;
    HtmlColorStop markerColour;
    // False for the flow holding what stands before the first '<li>'.
    bool isItem = false;
    bool hasValue = false;
    int32_t value = 0;
};

enum class HtmlMarkerKind : uint8_t { Decimal, UpperAlpha, LowerAlpha, UpperRoman, LowerRoman, Bullet, Ring, Lozenge };

// The marker text of a number (at most 11 characters).
HtmlString HtmlMarkerText(HtmlMarkerKind kind, uint32_t number);

class HtmlListElement : public HtmlElement {
public:
    explicit HtmlListElement(bool isOrdered)
        : ordered(isOrdered), marker(isOrdered ? HtmlMarkerKind::Decimal : HtmlMarkerKind::Bullet)
    {
    }
    // The type attribute: one letter picks letters or roman numerals; an unordered list also
    // takes the start of "circle", "disc" or "square".
    void SetType(std::string_view type);
    void AddItem(HtmlListItem* item) { items.emplace_back(item); }
    void ResetMeasure() override;
    // Markers right-aligned in a column on the left, each item's flow to the right of it.
    void Layout(HtmlLayoutContext& context) override;

    std::vector<std::unique_ptr<HtmlListItem>> items;
    bool ordered;
    bool compact = false;
    HtmlMarkerKind marker;
};
