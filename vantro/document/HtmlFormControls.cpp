/*
 * Measures form controls and places them in the flow of a layout. An element's layout first asks
 * the document for a box kept under its id, creates one only when there is none, and hands it to a
 * common placing routine that measures it, breaks the line if needed and registers it for focus
 * and with its form. Measuring selects the box's font first, since text widths, line heights and
 * the font sent to the window all depend on it. Moving a box always goes through its rectangle
 * setter, so a window can follow.
 */
#include "vantro/document/HtmlFormControls.h"

#include <algorithm>
#include <cstdlib>

#include "vantro/document/HtmlDocument.h"
#include "vantro/document/HtmlLayoutContext.h"
#include "vantro/document/HtmlSelectElement.h"
#include "vantro/text/HtmlText.h"
#ifdef _WIN32
#include "vantro/paint/HtmlDC.h"
#endif

namespace {

// A window exists only for a real layout on the screen: never while measuring or for a
// device-independent drawing, where the boxes draw pictures of their controls instead.
bool MayCreateWindows(HtmlLayoutContext& c)
{
    if (c.measureOnly)
        return false;
#ifdef _WIN32
    HtmlDC* painter = c.dc.Painter();
    // A context without a painter counts as the screen here; only a device-independent painter
    // forbids windows.
    return !painter || !painter->independent;
#else
    return true;
#endif
}

int WidestOption(HtmlMeasureDC& dc, const HtmlSelectElement& select)
{
    int widest = 0;
    for (const auto& option : select.options)
        widest = std::max(widest, dc.TextWidth(option->text.Text(), static_cast<int>(option->text.Length())));
    return widest;
}

}  // namespace

int ControlIdOf(const HtmlString& id)
{
    // The conversion stops at the first character that is not a digit, so "12ab" gives 12 and
    // "abc" gives 0.
    return id.IsEmpty() ? 0 : static_cast<int>(std::strtol(id.Text(), nullptr, 10));
}

HtmlFontRecord ControlFontRecord(HtmlLayoutContext& c, const HtmlFontStyle& style)
{
    HtmlFontRecord record;
    record.SetFace(style.face.Text());
    record.weight = style.weight;
    record.italic = style.italic;
    record.underline = style.underline;
    record.strikeOut = style.strikeOut;
    record.fixedPitch = style.fixedPitch;
    record.charset = c.charset;
    // The hash is taken before the height is filled in and gets the style's size as a separate
    // argument, so the zoomed height is not yet in the record when it is hashed.
    record.hash = FontRecordHash(record, style.size);
    record.height = c.dc.FontHeight(style.size, c.zoom);
    return record;
}

void PlaceWindowBox(HtmlLayoutContext& c, HtmlWindowBox* box, HtmlForm* form)
{
    int width = 0;
    int height = 0;
    int ascent = 0;
    // The box is offered the whole line width, but the test below uses what is left of the line:
    // on a line from 0 to 600 with the pen at 450, a box 200 wide exceeds the remaining 150 and
    // starts a new line.
    box->Measure(c.dc, c.lineRight - c.lineLeft, &width, &height, &ascent);
    if (width > c.lineRight - c.penX)
        c.NewLine(true);
    c.AddBox(box);
    c.PlaceBox(box, width, height);
    c.document->AddFocusItem(box);
    c.SetAscent(ascent);
    if (form && !c.measureOnly)
        box->JoinForm(form);
}

HtmlWindowBox::HtmlWindowBox(HtmlDocument* doc, HtmlSectionKind kind, const HtmlFontRecord& record)
    : HtmlItemSection(doc, kind), font(record)
{
    reusable = true;
    parent = doc;
    font.refCount = 1;
}

void HtmlWindowBox::JoinForm(HtmlForm* form)
{
    // The old form is left first. The box remembers one form only, so its destructor could not
    // take the binding out of an earlier one.
    if (form_ && form_ != form)
        form_->RemoveBinding(this);
    form_ = form;
    form->AddBinding(this);
}

void HtmlWindowBox::OffsetY(int dy)
{
    HtmlSection::OffsetY(dy);
    // The rectangle just shifted by the base class is passed through SetRect, the place where the
    // window is moved.
    SetRect(rect);
}

void HtmlWindowBox::Offset(int dx, int dy)
{
    HtmlSection::Offset(dx, dy);
    SetRect(rect);
}

bool HtmlButtonSection::IsCheckBox() const
{
    return element->type == HtmlInputType::Checkbox || element->type == HtmlInputType::Radio;
}

bool HtmlButtonSection::IsInGroup(const char* name)
{
    // The type is not looked at: any button with a matching name belongs to the group, and one
    // without a name belongs to none.
    return name && !element->name.IsEmpty() && element->name.CompareNoCase(name) == 0;
}

const char* HtmlButtonSection::GroupName()
{
    return element->name.Text();
}

void HtmlButtonSection::Measure(HtmlMeasureDC& dc, int, int* width, int* height, int* ascent)
{
    dc.SelectFont(font);
    SendFont(dc);
    // A check box or radio button is a square two pixels larger than the font's ascent; other
    // buttons get 12 pixels beyond their caption's width and 8 beyond the line height.
    if (IsCheckBox()) {
        *width = dc.Ascent() + 2;
        *height = dc.Ascent() + 2;
        *ascent = dc.Ascent();
    } else {
        *width = dc.TextWidth(element->value.Text(), static_cast<int>(element->value.Length())) + 12;
        *height = dc.LineHeight() + 8;
        *ascent = dc.LineHeight() + 4;
    }
}

RECT HtmlButtonSection::WindowRect() const
{
    if (!IsCheckBox())
        return rect;
    // The window is inset by one pixel on each side: a box of 15 by 15 holds a window of 13 by 13,
    // and the free rim leaves room for the focus frame.
    return RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
}

void HtmlEditSection::Measure(HtmlMeasureDC& dc, int lineWidth, int* width, int* height, int* ascent)
{
    const HtmlCharWidths* metrics = dc.SelectFont(font);
    SendFont(dc);
    const int lineHeight = dc.LineHeight();
    // Hostile sizes are cut, so no coordinate overflows.
    const int columns = std::min(std::max(element->size, 0), 0x7FFF);
    const int rows = std::min(std::max(element->rows, 0), 0x7FFF);
    // A text area without columns takes the full line width. With 20 columns of 7 pixels and a
    // scroll bar of 17 the width is 20 * 7 + 12 + 17 = 169; 5 rows of 16 pixels give a height of
    // 84 and an ascent of 80.
    if (element->type == HtmlInputType::TextArea) {
        *width = columns > 0 ? columns * metrics->avgCharWidth + 12 + HtmlScrollBarWidth() : lineWidth;
        *height = rows * lineHeight + 4;
        *ascent = rows * lineHeight;
    } else {
        *width = columns * metrics->avgCharWidth + 12;
        *height = lineHeight + 6;
        *ascent = lineHeight + 2;
    }
}

void HtmlComboSection::Measure(HtmlMeasureDC& dc, int, int* width, int* height, int* ascent)
{
    dc.SelectFont(font);
    SendFont(dc);
    *width = WidestOption(dc, *element) + 12 + HtmlScrollBarWidth();
    *height = dc.LineHeight() + 8;
    *ascent = *height;
    const int options = static_cast<int>(std::min<size_t>(element->options.size(), 0x7FFF));
    // Kept for WindowRect, so measuring must come before the box is given its rectangle, as
    // PlaceWindowBox does. Five options of 16 pixels give 84.
    dropHeight = options * dc.LineHeight() + 4;
}

RECT HtmlComboSection::WindowRect() const
{
    // The system takes a combo box's window height to include its opened list, while the layout
    // reserves only the closed height.
    return RECT{rect.left, rect.top, rect.right, rect.bottom + dropHeight};
}

void HtmlListBoxSection::Measure(HtmlMeasureDC& dc, int, int* width, int* height, int* ascent)
{
    dc.SelectFont(font);
    SendFont(dc);
    const int rows = std::min(std::max(element->visibleRows, 0), 0x7FFF);
    *width = WidestOption(dc, *element) + 12 + HtmlScrollBarWidth();
    *height = rows * dc.LineHeight() + 4;
    *ascent = rows * dc.LineHeight();
}

void HtmlInputElement::Layout(HtmlLayoutContext& c)
{
    const bool edit = type == HtmlInputType::Text || type == HtmlInputType::Password || type == HtmlInputType::TextArea;
    const bool button = type == HtmlInputType::Checkbox || type == HtmlInputType::Radio ||
                        type == HtmlInputType::Submit || type == HtmlInputType::Reset || type == HtmlInputType::Button;
    if (!edit && !button)
        return;
    const HtmlSectionKind kind = edit ? HtmlSectionKind::Edit : HtmlSectionKind::Button;
    // The kind is part of the request, and the cast relies on a box of that kind being a window
    // box. A box found this way keeps the window and font record it was created with.
    auto* box = static_cast<HtmlWindowBox*>(c.document->TakeRecycled(id, kind));
    if (!box) {
        const HtmlFontRecord record = ControlFontRecord(c, *font);
        if (edit)
            box = new HtmlEditSection(c.document, this, record, MayCreateWindows(c));
        else
            box = new HtmlButtonSection(c.document, this, record, MayCreateWindows(c));
        // The next layout asks for the box by this id.
        box->key = id;
    }
    PlaceWindowBox(c, box, form);
}

void HtmlSelectElement::Layout(HtmlLayoutContext& c)
{
    const HtmlSectionKind kind = list ? HtmlSectionKind::ListBox : HtmlSectionKind::Combo;
    auto* box = static_cast<HtmlWindowBox*>(c.document->TakeRecycled(id, kind));
    if (!box) {
        const HtmlFontRecord record = ControlFontRecord(c, *font);
        if (list)
            box = new HtmlListBoxSection(c.document, this, record, MayCreateWindows(c));
        else
            box = new HtmlComboSection(c.document, this, record, MayCreateWindows(c));
        box->key = id;
    }
    PlaceWindowBox(c, box, form);
}
