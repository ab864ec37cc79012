/*
 * Places the boxes of a flow line by line. LayoutBlock walks the paragraphs and lets each element
 * lay itself out through the context; boxes first sit at the top of the line, and NewLine calls
 * FinishLine to align them once the line's last box and greatest ascent are known. Nested contexts
 * add to the same document but keep their own pen, floats and ascents, and the caller carries the
 * resulting y back. Resolved fonts are shared through the outermost context.
 */
#include "vantro/document/HtmlLayoutContext.h"

#include <algorithm>
#include <cstring>

#include "vantro/document/HtmlDocument.h"
#include "vantro/document/HtmlLink.h"
#include "vantro/text/HtmlText.h"
#include "vantro/paint/HtmlDefaults.h"
#include "vantro/document/HtmlLinkElement.h"

void RetainFontRecord(HtmlFontRecord* record)
{
    if (record)
        ++record->refCount;
}

void ReleaseFontRecord(HtmlFontRecord* record)
{
    if (record && --record->refCount <= 0)
        delete record;
}

// The terms are summed, so equal hashes do not prove equal fonts: strikeOut at size 3 adds 24 + 32
// = 56, the same as size 7 without it.
uint32_t FontRecordHash(const HtmlFontRecord& r, int sizeValue)
{
    return KeywordHash(r.face, static_cast<uint32_t>(std::strlen(r.face))) + r.italic * 2u + r.underline * 4u +
           static_cast<uint32_t>(sizeValue) * 8u + static_cast<uint32_t>(r.weight) * 16u + r.strikeOut * 32u +
           r.charset * 64u + r.fixedPitch * 128u;
}

HtmlLayoutContext::HtmlLayoutContext(HtmlDocument* doc, HtmlMeasureDC& measure, int top, int left, int right,
                                     COLORREF inherited, bool measuring, int zoomLevel, HtmlLink* link,
                                     HtmlLayoutContext* outer)
    : document(doc),
      dc(measure),
      blockLeft(left),
      blockRight(right),
      blockTop(top),
      lineLeft(left),
      lineRight(right),
      y(top),
      measureOnly(measuring),
      lineBottom(top),
      availableWidth(right - left),
      zoom(zoomLevel),
      inheritedColour(inherited),
      currentLink(link),
      parent(outer)
{
    // The default font is selected into the measure DC, which nested contexts share; the
    // destructor does not restore the earlier selection.
    HtmlFontRecord standard;
    standard.SetFace(g_htmlDefaults.faceName.Text());
    standard.charset = g_htmlDefaults.charset;
    standard.height = dc.FontHeight(g_htmlDefaults.fontSize, zoom);
    standard.hash = FontRecordHash(standard, g_htmlDefaults.fontSize);
    dc.SelectFont(standard);
}

HtmlLayoutContext::~HtmlLayoutContext()
{
    for (auto& bucket : fonts_) {
        for (FontEntry& entry : bucket)
            ReleaseFontRecord(entry.record);
    }
}

int HtmlLayoutContext::BoxCount() const
{
    return document ? document->Count() : 0;
}

// Needs a document. While a link is current the box must really be an HtmlItemSection, because the
// cast is unchecked.
void HtmlLayoutContext::AddBox(HtmlSection* box)
{
    document->Add(box);
    if (currentLink)
        AttachBox(static_cast<HtmlItemSection*>(box), currentLink);
}

void HtmlLayoutContext::NewLine(bool moveDown)
{
    // The old line is finished first: this uses its ascents and first box, which are reset below,
    // and sets the lineBottom that the floats are tested against.
    if (BoxCount() > 0)
        FinishLine();
    lineLeft = blockLeft;
    while (!leftFloats.empty()) {
        // Only the newest float is tested. With (60, 100) below (90, 40) and lineBottom 50, the
        // float ending at 40 is dropped and the line starts at 60.
        if (leftFloats.back().second >= lineBottom) {
            lineLeft = leftFloats.back().first;
            break;
        }
        leftFloats.pop_back();
    }
    lineRight = blockRight;
    while (!rightFloats.empty()) {
        if (rightFloats.back().second >= lineBottom) {
            lineRight = rightFloats.back().first;
            break;
        }
        rightFloats.pop_back();
    }
    penX = lineLeft;
    ascents.clear();
    maxAscent = 0;
    firstBoxOfLine = BoxCount();
    if (moveDown)
        y = lineBottom;
}

void HtmlLayoutContext::FinishLine()
{
    const int count = BoxCount();
    int shift = 0;
    if (!measureOnly && alignment != 1 && firstBoxOfLine < count) {
        // First left 10, width 300 and last right 210 leave a slack of 100: alignment 2 shifts by
        // 50, alignment 3 by 100. An overfull line has negative slack and is not shifted.
        const int slack =
            document->Child(firstBoxOfLine)->rect.left + availableWidth - document->Child(count - 1)->rect.right;
        if (alignment == 2)
            shift = slack / 2 >= 0 ? slack / 2 : 0;
        else if (alignment == 3)
            shift = slack >= 0 ? slack : 0;
    }
    // A line without boxes keeps this value, so NewLine(true) then leaves y where it was;
    // HtmlBreakElement relies on that.
    lineBottom = y;
    for (int i = firstBoxOfLine; i < count; ++i) {
        HtmlSection* box = document->Child(i);
        // Boxes placed by a nested context have no entry here and must not be moved again; they
        // only count towards widestRight.
        auto found = ascents.find(i);
        if (found != ascents.end() && found->second >= 0) {
            const int a = found->second;
            // With ascents 12 and 20 the first box moves down by 8, which puts both on one
            // baseline. The bottom is read after the move.
            if (a != maxAscent || shift != 0)
                box->Offset(shift, maxAscent - a);
            lineBottom = std::max(lineBottom, static_cast<int>(box->rect.bottom));
        }
        widestRight = std::max(widestRight, static_cast<int>(box->rect.right));
    }
}

void HtmlLayoutContext::ParagraphBreak(int before, int after, int align)
{
    // The previous line must be finished before alignment changes, since it still belongs to the
    // old paragraph.
    NewLine(true);
    // Spacing counts in half lines and is left out at the top of the block. Each half is truncated
    // by itself: with h = 15, one unit after and one before give 7 + 7 = 14.
    if (y != blockTop) {
        const int h = dc.LineHeight();
        y += (spaceAfter * h) / 2 + (before * h) / 2;
    }
    if (align != 0)
        alignment = align;
    spaceAfter = after;
}

// Moves y below every remaining float, so that what follows the block cannot overlap one.
void HtmlLayoutContext::EndBlock()
{
    NewLine(true);
    for (; !rightFloats.empty(); rightFloats.pop_back())
        y = std::max(y, rightFloats.back().second);
    for (; !leftFloats.empty(); leftFloats.pop_back())
        y = std::max(y, leftFloats.back().second);
}

void HtmlLayoutContext::ClearLeft()
{
    if (!leftFloats.empty()) {
        NewLine(true);
        // NewLine may have set lineLeft to the edge of a float that is being cleared here.
        lineLeft = blockLeft;
        for (; !leftFloats.empty(); leftFloats.pop_back())
            y = std::max(y, leftFloats.back().second);
    }
    penX = lineLeft;
}

void HtmlLayoutContext::ClearRight()
{
    if (!rightFloats.empty()) {
        NewLine(true);
        lineRight = blockRight;
        for (; !rightFloats.empty(); rightFloats.pop_back())
            y = std::max(y, rightFloats.back().second);
    }
    penX = lineLeft;
}

// Call this straight after AddBox, before another box is added: the ascent is stored under the
// index of the document's last box.
void HtmlLayoutContext::SetAscent(int ascent)
{
    ascents[BoxCount() - 1] = ascent;
    maxAscent = std::max(maxAscent, ascent);
}

void HtmlLayoutContext::PlaceBox(HtmlSection* box, int width, int height)
{
    RECT r = {penX, y, penX + width, y + height};
    box->SetRect(r);
    penX += width;
}

// The caller borrows the record: the outermost context releases it when destroyed, so a user that
// outlives that context must retain it. Charset and zoom come from the outermost context too.
// Records are allocated singly, so a growing bucket does not move them.
HtmlFontRecord* HtmlLayoutContext::GetFontRecord(const HtmlFontStyle& style)
{
    HtmlLayoutContext* outer = this;
    while (outer->parent)
        outer = outer->parent;
    if (outer->fonts_.empty())
        outer->fonts_.resize(kFontBuckets);
    HtmlFontStyle key = style;
    key.hash = 0;
    std::vector<FontEntry>& bucket = outer->fonts_[key.Hash() % kFontBuckets];
    for (FontEntry& entry : bucket) {
        if (entry.style.SameStyle(key))
            return entry.record;
    }
    auto* record = new HtmlFontRecord;
    record->SetFace(style.face.Text());
    record->weight = style.weight;
    record->underline = style.underline;
    record->italic = style.italic;
    record->strikeOut = style.strikeOut;
    record->fixedPitch = style.fixedPitch;
    record->charset = outer->charset;
    record->hash = FontRecordHash(*record, style.size);
    record->height = outer->dc.FontHeight(style.size, outer->zoom);
    bucket.push_back({key, record});
    return record;
}

void HtmlLayoutContext::LayoutBlock(HtmlContent& flow)
{
    charset = flow.charset;
    availableWidth = lineRight - lineLeft;
    const HtmlLinkElement* lastLink = nullptr;
    for (size_t i = 0; i < flow.ParagraphCount(); ++i) {
        HtmlParagraph* paragraph = flow.Paragraph(i);
        if (paragraph->kind != 1 || paragraph->IsBlank())
            continue;
        paragraph->Layout(*this);
        ParagraphBreak(paragraph->spaceBefore, paragraph->spaceAfter, paragraph->alignment);
        for (size_t k = 0; k < paragraph->Count(); ++k) {
            HtmlElement* element = paragraph->At(k);
            // A link stays current only for elements that name the link element laid out last.
            // lastLink lives outside the paragraph loop, so a link can run on into the next
            // paragraph.
            if (!element->linkElement || element->linkElement != lastLink)
                currentLink = nullptr;
            element->Layout(*this);
            if (element->isLink == 1)
                lastLink = static_cast<const HtmlLinkElement*>(element);
        }
    }
    EndBlock();
}
