// The content tree the document builder makes and every layout replays: flows (HtmlContent) of
// paragraphs (HtmlParagraph) of layout elements (HtmlElement), with the interned font styles of
// a flow. Quotes, definition items, list items and table cells own nested flows.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vantro/text/HtmlString.h"
#include "vantro/text/HtmlWindowTypes.h"

class HtmlForm;
class HtmlLayoutContext;
class HtmlLinkElement;
class HtmlParagraph;
class HtmlPicture;
struct HtmlDefaults;

// One interned text style of a flow.
struct HtmlFontStyle {
    HtmlString face;
    int32_t size = 3;  // the builder's font size value: index 1..7, or minus points
    int32_t weight = 400;
    uint8_t underline = 0;
    uint8_t italic = 0;
    uint8_t strikeOut = 0;
    int32_t subscript = 0;
    int32_t superscript = 0;
    uint8_t fixedPitch = 0;
    uint32_t hash = 0;  // 0 = not computed yet

    // Computes the hash when it is 0; the face enters without ASCII case.
    uint32_t Hash();
    // Same flags, size, weight, levels and face byte for byte; fixed pitch does not count.
    bool SameStyle(const HtmlFontStyle& other) const;
};

// A colour that may be given or not.
struct HtmlColorStop {
    bool set = false;
    COLORREF colour = 0;
};

// The background of the root flow, a table and a cell: a colour, gradient stops and a picture.
struct HtmlBackgroundStyle {
    HtmlColorStop background;
    HtmlColorStop left;
    HtmlColorStop right;
    HtmlColorStop top;
    HtmlColorStop bottom;
    HtmlColorStop center;
    HtmlPicture* picture = nullptr;  // not owned: the root flow's picture cache keeps it
};

// Base of every layout element.
class HtmlElement {
public:
    HtmlElement() = default;
    HtmlElement(const HtmlElement&) = delete;
    HtmlElement& operator=(const HtmlElement&) = delete;
    virtual ~HtmlElement();
    // Only elements that stand for nothing but white space answer true.
    virtual bool IsBlank() const { return false; }
    // Forgets cached measures (tables).
    virtual void ResetMeasure() {}
    virtual void Layout(HtmlLayoutContext& context);

    HtmlLinkElement* linkElement = nullptr;
    HtmlParagraph* paragraph = nullptr;
    int32_t isLink = 0;
};

// A block of a flow: its kind and a layout hook.
class HtmlBlock {
public:
    explicit HtmlBlock(int32_t kind) : kind(kind) {}
    virtual ~HtmlBlock() = default;
    virtual void Layout(HtmlLayoutContext& context);

    int32_t kind;
};

class HtmlParagraph : public HtmlBlock {
public:
    HtmlParagraph(int32_t before, int32_t after, int32_t alignment);

    // Stores the three values and destroys every element.
    void Reset(int32_t before, int32_t after, int32_t alignment);
    void AddElement(HtmlElement* element);
    // No element, or exactly one that is blank.
    bool IsBlank() const;
    size_t Count() const { return elements.size(); }
    HtmlElement* At(size_t i) const { return elements[i].get(); }

    int32_t spaceBefore;  // half line heights
    int32_t spaceAfter;
    int32_t alignment;  // 0 keep, 1 left, 2 center, 3 right
    std::vector<std::unique_ptr<HtmlElement>> elements;
};

class HtmlContent {
public:
    explicit HtmlContent(const HtmlDefaults& defaults);
    HtmlContent(const HtmlContent&) = delete;
    HtmlContent& operator=(const HtmlContent&) = delete;
    virtual ~HtmlContent();

    void AppendParagraph(HtmlParagraph* paragraph);
    HtmlParagraph* CurrentParagraph() const { return current_; }
    size_t ParagraphCount() const { return paragraphs_.size(); }
    HtmlParagraph* Paragraph(size_t i) const { return paragraphs_[i].get(); }

    // The flow's one record equal to the style, made on first use.
    HtmlFontStyle* InternFontStyle(const HtmlFontStyle& style);
    size_t FontStyleCount() const { return fontStyles_.size(); }

    void ResetMeasure();
    // No paragraph, or one paragraph without any element.
    bool IsEmpty() const;

    // The picture cache (the root flow's only): keys compared without case. The flow releases
    // every picture it holds.
    HtmlPicture* FindPicture(const char* key) const;
    void AddPicture(const char* key, HtmlPicture* picture);
    size_t PictureCount() const { return pictureCount_; }

    // Takes ownership.
    void AddForm(HtmlForm* form);
    size_t FormCount() const { return forms_.size(); }
    HtmlForm* Form(size_t i) const { return forms_[i].get(); }

    // The root flow's id counter: unique element ids within a document.
    int32_t NextElementId() { return nextElementId_++; }
    int32_t PeekElementId() const { return nextElementId_; }

    const HtmlDefaults& Defaults() const { return *defaults_; }

    HtmlBackgroundStyle background;
    COLORREF linkColor;
    COLORREF hoverColor;
    int32_t marginLeft;
    int32_t marginTop;
    int32_t marginRight;
    int32_t marginBottom;
    HtmlString title;
    // Owned: released with the flow.
    HtmlPicture* backgroundPicture = nullptr;
    uint8_t charset;

private:
    struct StyleNode {
        size_t index;
        HtmlFontStyle style;
        std::unique_ptr<StyleNode> next;
    };
    struct PictureNode {
        HtmlString key;
        HtmlPicture* picture;
        std::unique_ptr<PictureNode> next;
    };
    static constexpr uint32_t kStyleBuckets = 241;
    static constexpr uint32_t kPictureBuckets = 97;

    const HtmlDefaults* defaults_;
    std::vector<std::unique_ptr<HtmlParagraph>> paragraphs_;
    std::vector<std::unique_ptr<PictureNode>> pictures_;
    size_t pictureCount_ = 0;
    std::vector<std::unique_ptr<HtmlFontStyle>> fontStyles_;
    std::vector<std::unique_ptr<StyleNode>> styleIndex_;
    std::vector<std::unique_ptr<HtmlForm>> forms_;
    HtmlParagraph* current_ = nullptr;
    int32_t nextElementId_ = 0;
};
