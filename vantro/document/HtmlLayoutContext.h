// The state of laying out one flow: the document body, a table cell, or a flow an element
// measures. It breaks lines, keeps left and right floats, aligns finished lines, puts the boxes
// of a line on one baseline, adds paragraph spacing and hands out resolved fonts. Coordinates are
// the document view's device pixels; y grows downward.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vantro/document/HtmlMeasureDC.h"
#include "vantro/text/HtmlWindowTypes.h"
#include "vantro/paint/HtmlFontRecord.h"
#include "vantro/document/HtmlContent.h"

class HtmlDocument;
class HtmlLink;
class HtmlSection;

// A shared font record gains a user; loses one and is freed when none is left.
void RetainFontRecord(HtmlFontRecord* record);
void ReleaseFontRecord(HtmlFontRecord* record);
// The hash of a resolved font: its face without case, flags, the style's size value and charset.
uint32_t FontRecordHash(const HtmlFontRecord& record, int sizeValue);

class HtmlLayoutContext {
public:
    HtmlLayoutContext(HtmlDocument* document, HtmlMeasureDC& dc, int top, int left, int right, COLORREF inheritedColour,
                      bool measureOnly, int zoom, HtmlLink* currentLink, HtmlLayoutContext* parent);
    ~HtmlLayoutContext();
    HtmlLayoutContext(const HtmlLayoutContext&) = delete;
    HtmlLayoutContext& operator=(const HtmlLayoutContext&) = delete;

    int BoxCount() const;
    void NewLine(bool moveDown);
    void FinishLine();
    void ParagraphBreak(int before, int after, int alignment);
    void EndBlock();
    void ClearLeft();
    void ClearRight();
    // The ascent of the box added last.
    void SetAscent(int ascent);
    void PlaceBox(HtmlSection* box, int width, int height);
    void PushLeftFloat(int edge, int bottom) { leftFloats.emplace_back(edge, bottom); }
    void PushRightFloat(int edge, int bottom) { rightFloats.emplace_back(edge, bottom); }
    // The resolved font of a style, kept by the outermost context.
    HtmlFontRecord* GetFontRecord(const HtmlFontStyle& style);
    void LayoutBlock(HtmlContent& flow);
    // Adds a box to the document and, while a link is current, to the link.
    void AddBox(HtmlSection* box);

    HtmlDocument* document;
    HtmlMeasureDC& dc;
    int blockLeft;
    int blockRight;
    int blockTop;
    int lineLeft;
    int lineRight;
    int y;
    int penX = 0;
    bool measureOnly;
    int spaceAfter = 0;
    int alignment = 1;
    std::vector<std::pair<int, int>> leftFloats;  // (edge x, bottom y)
    std::vector<std::pair<int, int>> rightFloats;
    int firstBoxOfLine = 0;
    int lineBottom;
    std::unordered_map<int, int> ascents;
    int maxAscent = 0;
    int availableWidth;
    int widestRight = 0;
    int zoom;
    uint8_t charset = 1;
    COLORREF inheritedColour;
    HtmlLink* currentLink;
    HtmlLayoutContext* parent;

private:
    struct FontEntry {
        HtmlFontStyle style;
        HtmlFontRecord* record;
    };
    static constexpr size_t kFontBuckets = 97;
    std::vector<std::vector<FontEntry>> fonts_;
};
