// The HTML control window "RICH_Window_Class_001": a child window that shows one document,
// scrolls it with its own scroll bars, routes the pointer and the keyboard to the document's
// boxes, hosts the form controls' child windows and tells its parent about links, clicks and form
// submissions. Hosts drive it with the HTMLM_ messages below. Every control paints through one
// memory DC and bitmap kept from paint to paint (up to 256 × 256 pixels; a larger paint makes its
// own), since making them costs more than drawing a bubble.
#pragma once

#include <windows.h>

#include <map>

#include "vantro/document/HtmlBoxContainer.h"
#include "vantro/paint/HtmlDefaults.h"

class HtmlDocument;
class HtmlLink;

constexpr const char* kHtmlWindowClass = "RICH_Window_Class_001";

constexpr UINT HTMLM_LOADRESOURCE = WM_USER + 1;
constexpr UINT HTMLM_LOADFILE = WM_USER + 2;
constexpr UINT HTMLM_SETOPTION = WM_USER + 3;
constexpr UINT HTMLM_GETOPTION = WM_USER + 4;
constexpr UINT HTMLM_GOTOANCHOR = WM_USER + 5;
constexpr UINT HTMLM_GETSCROLLPOS = WM_USER + 6;
constexpr UINT HTMLM_SETSCROLLPOS = WM_USER + 7;
constexpr UINT HTMLM_GETTITLELENGTH = WM_USER + 8;
constexpr UINT HTMLM_GETTITLE = WM_USER + 9;
constexpr UINT HTMLM_GETDOCSIZE = WM_USER + 10;
constexpr UINT HTMLM_APPENDHTML = WM_USER + 11;
constexpr UINT HTMLM_LINKFROMPOINT = WM_USER + 12;
constexpr UINT HTMLM_SUBMITFORM = WM_USER + 13;
constexpr UINT HTMLM_GETITEMREGION = WM_USER + 14;
constexpr UINT HTMLM_SETUSERVALUE = WM_USER + 15;
constexpr UINT HTMLM_RESETFORM = WM_USER + 16;
constexpr UINT HTMLM_SETRESOURCEMODULE = WM_USER + 17;
constexpr UINT HTMLM_APPENDHTMLW = WM_USER + 18;
constexpr UINT HTMLM_SETDEFAULTS = WM_USER + 19;
// Sent to the parent: wParam the control, lParam MAKELPARAM(content width, content height).
constexpr UINT HTMLN_DOCSIZE = WM_USER + 20;
constexpr UINT HTMLM_NOTIFYSIZE = WM_USER + 21;

// wParam of HTMLM_APPENDHTML(W): scroll to the end afterwards.
constexpr WPARAM kHtmlAppendScrollToEnd = 2;

enum HtmlWindowOption : int {
    HTMLOPT_TIPS = 1,
    HTMLOPT_ZOOM = 2,
    HTMLOPT_MARGINS = 3,
    HTMLOPT_PARENTCOLORS = 4,
    HTMLOPT_AUTOSCROLLBARS = 5,
    HTMLOPT_IMAGECALLBACK = 6,
    HTMLOPT_BITMAPCALLBACK = 7,
    HTMLOPT_GLOBALCALLBACK = 8,
    HTMLOPT_SUBMITCALLBACK = 9,
    HTMLOPT_TIPSWHENINACTIVE = 10,
};

// The link notification's code (the click notification, HTMLN_CLICK, is the sections').
constexpr UINT HTMLN_LINK = 1;

// WM_NOTIFY record of a followed link. The texts are narrow when the parent answers
// WM_NOTIFYFORMAT with NFR_ANSI, UTF-16 otherwise; valid during the call.
struct HtmlLinkNotify {
    NMHDR header;
    const void* href;
    int openExternally;  // 1 on entry; the parent clears it to keep the link to itself
    const void* title;
};

// Filled by HTMLM_LINKFROMPOINT when cbSize is the record's own size.
struct HtmlLinkInfo {
    uint32_t cbSize;
    const char* href;
    const char* title;
};

class HtmlWindow : public HtmlBoxContainer {
public:
    explicit HtmlWindow(HWND window, bool followTabStop);
    ~HtmlWindow() override;

    void SetRect(const RECT& r) override;
    void Draw(HtmlDC& dc) override;
    void Detach() override;
    void OnMouseWheel(int delta) override;
    bool ExtentChanged(HtmlSection* who, int bar) override;
    void Invalidate(const RECT* r) override;
    void Update() override;
    bool CanShowTip() override;
    HWND GetWindow() override { return hwnd_; }
    int StartTimer(HtmlSection* target, int ms) override;
    void StopTimer(int id) override;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    // The document's navigation and background, called by the document.
    void Navigate(HtmlLink* link);
    bool ParentBrush(HDC dc, HBRUSH* brush);

    HtmlDocument* Document() const { return document_; }
    HtmlDefaults& Defaults() { return defaults_; }

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    bool Load(UINT how, const void* what, HMODULE module);
    void AfterLoad();
    void Layout();
    void ScrollVertical(int code);
    void ScrollHorizontal(int code);
    void SetScrollY(int y);
    void RefreshCursor();
    void Paint();
    LRESULT SetOption(int id, LPARAM value);
    LRESULT GetOption(int id, LPARAM value);
    void OnKeyDown(WPARAM key);
    void TabAway(bool backward);
    void ReleasePointer(bool leaveHovered);
    void NotifyLink(HtmlLink* link);

    HtmlDefaults defaults_;
    HtmlDocument* document_ = nullptr;
    bool tipsWhenInactive_ = false;
    bool inLayout_ = false;
    bool parentColors_ = false;
    bool autoScrollBars_ = true;
    HWND hwnd_;
    int hoverTimer_ = -1;
    std::map<int, HtmlSection*> timers_;
    int nextTimerId_ = 0;
    bool followTabStop_;
    bool hBarShown_ = false;
    bool vBarShown_ = false;
};

// Registers the control's class for module (nothing when it exists there); false on failure.
bool RegisterHtmlWindowClass(HINSTANCE module);
// Deletes the memory DC and bitmap the controls paint through (made again by the next paint).
void ReleaseHtmlPaintBuffer();
