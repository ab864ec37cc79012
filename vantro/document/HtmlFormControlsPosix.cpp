// Without a window system the form control boxes have no windows: they measure, take part in
// the focus list and keep the element's state; nothing is drawn.
#include "vantro/document/HtmlSelectElement.h"
#include "vantro/document/HtmlControlElement.h"
#include "vantro/document/HtmlFormControls.h"

int HtmlScrollBarWidth()
{
    // A fixed width makes layouts repeatable without a system to ask: a drop-down select is its
    // widest option plus 12 plus 16.
    return 16;
}

HtmlWindowBox::~HtmlWindowBox()
{
    // The form holds plain pointers, so a box that went without leaving would be called after its
    // end.
    if (form_)
        form_->RemoveBinding(this);
}

void HtmlWindowBox::SendFont(HtmlMeasureDC&) {}

void HtmlWindowBox::AfterCreate(bool) {}

void HtmlWindowBox::SetRect(const RECT& r)
{
    HtmlSection::SetRect(r);
}

void HtmlWindowBox::SetFocused(bool)
{
    InvalidateSelf();
}

bool HtmlWindowBox::HasFocus()
{
    // No focus state is kept, so the answer stays false even after SetFocused(true).
    return false;
}

void HtmlWindowBox::Invalidate()
{
    InvalidateSelf();
}

HtmlButtonSection::HtmlButtonSection(HtmlDocument* doc, HtmlInputElement* input, const HtmlFontRecord& record, bool)
    : HtmlWindowBox(doc, HtmlSectionKind::Button, record), element(input), initialState(input->checked)
{
    // The initial state was read from the element just before, so this first reset leaves its
    // checked flag as it was.
    Reset();
}

HtmlButtonSection::~HtmlButtonSection() = default;

void HtmlButtonSection::SetFocused(bool on)
{
    HtmlWindowBox::SetFocused(on);
}

bool HtmlButtonSection::IsTabStop()
{
    // Radio buttons are stops too, checked or not, as there is no window whose state could be
    // asked.
    return true;
}

void HtmlButtonSection::Reset()
{
    element->checked = initialState;
}

void HtmlButtonSection::Store() {}

// Unchecking a group changes nothing here: the checked flags of the elements stay as they are.
void HtmlButtonSection::UncheckIfGroup(const char*, bool) {}

intptr_t HtmlButtonSection::OnCommand(uint32_t, uintptr_t, intptr_t)
{
    return 0;
}

void HtmlButtonSection::Draw(HtmlDC&) {}

HtmlEditSection::HtmlEditSection(HtmlDocument* doc, HtmlInputElement* input, const HtmlFontRecord& record, bool)
    : HtmlWindowBox(doc, HtmlSectionKind::Edit, record), element(input)
{
}

void HtmlEditSection::Reset() {}

// With no window there is no typed text to fetch; the element's value is already the current one.
void HtmlEditSection::Store() {}

void HtmlEditSection::Draw(HtmlDC&) {}

HtmlComboSection::HtmlComboSection(HtmlDocument* doc, HtmlSelectElement* select, const HtmlFontRecord& record, bool)
    : HtmlWindowBox(doc, HtmlSectionKind::Combo, record), element(select)
{
}

void HtmlComboSection::Reset() {}

void HtmlComboSection::Store() {}

void HtmlComboSection::Draw(HtmlDC&) {}

HtmlListBoxSection::HtmlListBoxSection(HtmlDocument* doc, HtmlSelectElement* select, const HtmlFontRecord& record, bool)
    : HtmlWindowBox(doc, HtmlSectionKind::ListBox, record), element(select)
{
}

void HtmlListBoxSection::Reset() {}

void HtmlListBoxSection::Store() {}

void HtmlListBoxSection::Draw(HtmlDC&) {}

// Packed as the system call packs it: the horizontal unit 8 in the low word, the vertical unit 16
// in the high word.
long HtmlDialogBaseUnits()
{
    // The classic system font's: 8 by 16 pixels.
    return (16L << 16) | 8L;
}

// The window class, styles and size are ignored; only the box with its font remains.
HtmlControlSection::HtmlControlSection(HtmlDocument* doc, const HtmlFontRecord& record, const char*, uint32_t, uint32_t,
                                       int, int)
    : HtmlWindowBox(doc, HtmlSectionKind::Control, record)
{
}

void HtmlControlSection::Draw(HtmlDC&) {}
