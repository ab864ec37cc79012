// Elements that draw nothing themselves: the link element ('<a>': a link object and a named
// anchor at its place), the quote ('<blockquote>', '<address>': an indented nested flow), the
// definition list ('<dl>' with its term and definition flows) and the line break ('<br>').
#pragma once

#include <memory>
#include <vector>

#include "vantro/text/HtmlString.h"
#include "vantro/document/HtmlContent.h"

class HtmlLinkElement : public HtmlElement {
public:
    HtmlLinkElement() { isLink = 1; }
    void Layout(HtmlLayoutContext& context) override;

    HtmlString name;
    HtmlString href;
    bool hasTitle = false;
    HtmlString title;
    HtmlString id;
    COLORREF linkColor = 0;
    COLORREF hoverColor = 0;
};

class HtmlQuoteElement : public HtmlElement {
public:
    explicit HtmlQuoteElement(const HtmlDefaults& defaults) : body(defaults) {}
    void Layout(HtmlLayoutContext& context) override;
    void ResetMeasure() override { body.ResetMeasure(); }

    HtmlContent body;
};

// A term (flag 1) or definition (flag 0) of a definition list.
class HtmlDefItem : public HtmlContent {
public:
    HtmlDefItem(const HtmlDefaults& defaults, uint8_t isTerm) : HtmlContent(defaults), term(isTerm) {}
    uint8_t term;
};

class HtmlDefListElement : public HtmlElement {
public:
    void Layout(HtmlLayoutContext& context) override;
    void ResetMeasure() override;
    void AddItem(HtmlDefItem* item) { items.emplace_back(item); }

    std::vector<std::unique_ptr<HtmlDefItem>> items;
};

class HtmlBreakElement : public HtmlElement {
public:
    explicit HtmlBreakElement(int32_t clearMode) : clear(clearMode) {}
    void Layout(HtmlLayoutContext& context) override;

    int32_t clear;  // 0 none, 1 left, 2 right, 3 all
};
