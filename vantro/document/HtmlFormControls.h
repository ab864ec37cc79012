// The boxes that show form fields as real child windows of the document's window: push buttons,
// check boxes and radio buttons ("BUTTON"), text fields and text areas ("EDIT"), drop-down
// selects ("COMBOBOX") and multiple selects ("LISTBOX"). Each box owns its window, measures it in
// its own font, moves it with the box, ties it to its form and takes part in the document's
// keyboard focus. Without a window (measuring, device-independent drawing, the native build) the
// box still measures and keeps the element's state. The boxes are reused across layouts under
// the element id, so windows and typed values survive a re-layout.
#pragma once

#include <cstdint>

#include "vantro/document/HtmlMeasureDC.h"
#include "vantro/paint/HtmlFontRecord.h"
#include "vantro/document/HtmlForm.h"
#include "vantro/document/HtmlSection.h"

class HtmlLayoutContext;
class HtmlSelectElement;

// Receives the command and control-colour messages the control window forwards from a child.
// The parameters are the message's, pointer-sized as on the system.
class HtmlCommandSink {
public:
    virtual intptr_t OnCommand(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;

protected:
    ~HtmlCommandSink() = default;
};

// A box that owns a child window: moving, focus, the form binding's bookkeeping.
class HtmlWindowBox : public HtmlItemSection, public HtmlFormBinding {
public:
    HtmlWindowBox(HtmlDocument* document, HtmlSectionKind kind, const HtmlFontRecord& font);
    // Leaves the form it is registered with and destroys its window.
    ~HtmlWindowBox() override;

    // The box's rectangle is stored, then the window follows (SetWindowRect).
    void SetRect(const RECT& r) override;
    void OffsetY(int dy) override;
    void Offset(int dx, int dy) override;

    void SetFocused(bool on) override;
    bool HasFocus() override;
    // Both the box (as a focus item) and the window (as a binding) are redrawn.
    void Invalidate() override;
    using HtmlSection::Invalidate;

    void Reset() override {}
    void Store() override {}
    void UncheckIfGroup(const char*, bool) override {}

    // Measures the box in its font: width, height and ascent (-1: no baseline of its own).
    virtual void Measure(HtmlMeasureDC& dc, int lineWidth, int* width, int* height, int* ascent) = 0;
    // The rectangle the window takes for the box's rectangle.
    virtual RECT WindowRect() const { return rect; }

    // The window was destroyed from outside (its parent went first): the box forgets it, so it
    // never destroys a handle that may name another window by then.
    void ForgetWindow() { window = nullptr; }

    // Registers the binding with the form (once) and remembers it, so the box can leave it.
    void JoinForm(HtmlForm* form);
    HtmlForm* Form() const { return form_; }

    HWND window = nullptr;
    HtmlFontRecord font;

protected:
    // Sends the font selected for measuring to the window (WM_SETFONT); nothing without one.
    void SendFont(HtmlMeasureDC& dc);
    // Subclasses the new window for the document's keyboard routing; a disabled field's window
    // is disabled.
    void AfterCreate(bool disabled);

private:
    HtmlForm* form_ = nullptr;
};

class HtmlButtonSection : public HtmlWindowBox, public HtmlCommandSink {
public:
    // Creates the window when createWindow is set (a real layout on the screen).
    HtmlButtonSection(HtmlDocument* document, HtmlInputElement* element, const HtmlFontRecord& font, bool createWindow);
    ~HtmlButtonSection() override;

    void Draw(HtmlDC& dc) override;
    bool IsInGroup(const char* name) override;
    const char* GroupName() override;
    bool IsTabStop() override;
    void SetFocused(bool on) override;

    void Reset() override;
    void Store() override;
    void UncheckIfGroup(const char* name, bool check) override;

    intptr_t OnCommand(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void Measure(HtmlMeasureDC& dc, int lineWidth, int* width, int* height, int* ascent) override;
    RECT WindowRect() const override;

    bool IsCheckBox() const;
    HtmlInputElement* element;
    bool initialState;
};

class HtmlEditSection : public HtmlWindowBox {
public:
    HtmlEditSection(HtmlDocument* document, HtmlInputElement* element, const HtmlFontRecord& font, bool createWindow);

    void Draw(HtmlDC& dc) override;
    void Reset() override;
    void Store() override;
    void Measure(HtmlMeasureDC& dc, int lineWidth, int* width, int* height, int* ascent) override;

    HtmlInputElement* element;
};

class HtmlComboSection : public HtmlWindowBox {
public:
    HtmlComboSection(HtmlDocument* document, HtmlSelectElement* element, const HtmlFontRecord& font, bool createWindow);

    void Draw(HtmlDC& dc) override;
    void Reset() override;
    void Store() override;
    void Measure(HtmlMeasureDC& dc, int lineWidth, int* width, int* height, int* ascent) override;
    RECT WindowRect() const override;

    HtmlSelectElement* element;
    int32_t dropHeight = 0;
};

class HtmlListBoxSection : public HtmlWindowBox {
public:
    HtmlListBoxSection(HtmlDocument* document, HtmlSelectElement* element, const HtmlFontRecord& font,
                       bool createWindow);

    void Draw(HtmlDC& dc) override;
    void Reset() override;
    void Store() override;
    void Measure(HtmlMeasureDC& dc, int lineWidth, int* width, int* height, int* ascent) override;

    HtmlSelectElement* element;
};

// The width of a vertical scroll bar (SM_CXVSCROLL; a fixed value without a window system).
int HtmlScrollBarWidth();

// The control identifier of a field's window: its id attribute in decimal, 0 when empty.
int ControlIdOf(const HtmlString& id);

// The font record of a form control's style in a layout context.
HtmlFontRecord ControlFontRecord(HtmlLayoutContext& context, const HtmlFontStyle& style);

// Places a window box at the pen: a new line first when it does not fit, then the document's box
// list, the current link, the focus list and the ascent; the form binding only in a real layout.
void PlaceWindowBox(HtmlLayoutContext& context, HtmlWindowBox* box, HtmlForm* form);
