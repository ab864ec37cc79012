// Sections (boxes): the rectangles of a laid-out document that the control window draws,
// hit-tests and sends pointer, cursor and timer events to. HtmlSection is the root of every box
// and window object of the renderer; HtmlItemSection is a placed box that can belong to a link;
// HtmlFocusItem is whatever can hold the keyboard focus. Everything runs on one GUI thread.
#pragma once

#include <cstdint>

#include "vantro/text/HtmlString.h"
#include "vantro/text/HtmlWindowTypes.h"

class HtmlDC;
class HtmlDocument;
class HtmlLink;
class HtmlTipWindow;

// What a section is, so a box taken back from a recycle list is only ever reused as its own kind.
enum class HtmlSectionKind : uint8_t {
    Other = 0,
    Container,
    Document,
    Window,
    TipWindow,
    Text,
    Background,
    Rule,
    Image,
    Button,
    Combo,
    Edit,
    ListBox,
    Control,
};

// The code of the click notification the window's parent receives.
constexpr int HTMLN_CLICK = 2;

class HtmlSection {
public:
    enum CursorKind : int { kArrowCursor = 1, kHandCursor = 2 };

    explicit HtmlSection(HtmlSectionKind kind = HtmlSectionKind::Other);
    HtmlSection(const HtmlSection&) = delete;
    HtmlSection& operator=(const HtmlSection&) = delete;

    // The operations in their fixed order.
    virtual ~HtmlSection();
    virtual void SetRect(const RECT& rect);
    virtual void Draw(HtmlDC& dc);
    virtual void OnMouseMove(POINT p);
    virtual void OnButtonDown(POINT p);
    virtual void OnPointerReserved1(POINT p);
    virtual void OnClick(POINT p);
    virtual void OnPointerReserved2(POINT p);
    virtual void CancelPress();
    virtual void OnIdle();
    virtual bool SetCursorAt(POINT p);
    virtual void Detach();
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    virtual void OnMouseWheel(int delta);
    virtual void OnTimer(int id);
    virtual void ApplyCursor();
    virtual bool ExtentChanged(HtmlSection* who, int bar);
    virtual void Invalidate(const RECT* rect);
    virtual void Update();
    virtual void SetTransparent(bool transparent);
    virtual bool HitTest(POINT p);
    virtual HtmlSection* ChildAt(POINT p);
    virtual void SetTitle(const HtmlString& title);
    virtual HtmlTipWindow* CreateTip(const char* text, POINT screen);
    virtual bool CanShowTip();
    virtual HtmlString GetTipText();
    virtual void OffsetX(int dx);
    virtual void OffsetY(int dy);
    virtual void Offset(int dx, int dy);
    virtual void HideTip();
    virtual HWND GetWindow();
    virtual int StartTimer(HtmlSection* target, int ms);
    virtual void StopTimer(int id);

    void InvalidateSelf() { Invalidate(&rect); }
    // Ends the current tip when any is shown, stops this section's tip timer and, when start is
    // set and the section has a title, starts it again (the pointer must rest for kTipDelay).
    void StartTipTimer(bool start);
    bool NotifyExtentChanged(int bar, HtmlSection* who);

    HtmlSectionKind Kind() const { return kind_; }
    const RECT& Rect() const { return rect; }
    const HtmlString& Title() const { return title; }

    RECT rect = {0, 0, 0, 0};
    int cursor = kArrowCursor;
    HtmlSection* parent = nullptr;
    int tipTimer = -1;
    bool hover = false;
    bool pressed = false;
    bool transparent = false;
    HtmlString title;
    bool reusable = false;
    int32_t key = 0;
    uint8_t charset = 1;

private:
    HtmlSectionKind kind_;
};

// How long the pointer rests on a section before its tip shows, in milliseconds.
constexpr int kTipDelay = 400;

// The process-wide pointer state of the sections (one GUI thread).
struct HtmlSectionState {
    HtmlSection* hovered = nullptr;
    HtmlSection* pressed = nullptr;
    // The one tip shown and the section whose title it shows.
    HtmlTipWindow* tipWindow = nullptr;
    HtmlSection* tipOwner = nullptr;
    long lastMouseMove = 0;
    unsigned long tipShownTick = 0;
    // Boxes report their titles as tooltips (on at library load).
    bool showLinkTitles = true;
};
HtmlSectionState& TheSectionState();

// Closes the tip shown, unless Ctrl is held (which keeps tips open).
void DestroyTip();

// What the tips ask of the system (nothing natively): the time of the message being handled,
// whether Ctrl is down and where the pointer is on the screen.
long HtmlMessageTime();
bool HtmlCtrlDown();
POINT HtmlCursorPosition();

// Everything that can hold the keyboard focus: links and boxes. The operations in their order.
class HtmlFocusItem {
public:
    virtual void SetFocused(bool on) = 0;
    virtual void Activate() = 0;
    virtual void Invalidate() = 0;
    virtual bool HasFocus() = 0;
    virtual void GetRect(RECT* out) = 0;
    virtual bool IsInGroup(const char* name) = 0;
    virtual const char* GroupName() = 0;
    virtual bool IsTabStop() = 0;

protected:
    ~HtmlFocusItem() = default;
};

// A placed box of a document, which can belong to a link.
class HtmlItemSection : public HtmlSection, public HtmlFocusItem {
public:
    HtmlItemSection(HtmlDocument* document, HtmlSectionKind kind);
    ~HtmlItemSection() override;

    void Draw(HtmlDC& dc) override;
    void OnButtonDown(POINT p) override;
    void OnClick(POINT p) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    HtmlString GetTipText() override;

    void SetFocused(bool on) override;
    void Activate() override;
    using HtmlSection::Invalidate;
    void Invalidate() override;
    bool HasFocus() override;
    void GetRect(RECT* out) override;
    bool IsInGroup(const char* name) override;
    const char* GroupName() override;
    bool IsTabStop() override;

    HtmlDocument* document;
    HtmlLink* link = nullptr;
};
