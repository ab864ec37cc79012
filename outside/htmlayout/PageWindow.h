// The engine's state behind one page window: its page, the host callback, element timers,
// posted events, and the delivery of events to element and window handlers.
#pragma once
#ifndef NOMINMAX
#define NOMINMAX  // std::min/std::max, not the window header's macros
#endif
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "outside/htmlayout/DropList.h"
#include "outside/htmlayout/EditControls.h"
#include "outside/htmlayout/GdiContainer.h"
#include "outside/htmlayout/HtmlayoutApi.h"
#include "outside/htmlayout/WebFetch.h"
#include "outside/htmlayout/core/Layout.h"
#include "outside/htmlayout/core/Page.h"
#include "outside/htmlayout/core/RemotePictures.h"

namespace htmlayout {

// Posted to a page window when a fetch of its remote page finished.
UINT WebFetchedMessage();

// A handle from a caller, checked: null when it names no live element.
hl::Node* NodeOf(HELEMENT he);
inline HELEMENT H(hl::Node* n)
{
    return static_cast<HELEMENT>(n);
}

class PageWindow : public hl::PageHost {
public:
    // Windows of the engine's class (also when superclassed) get their state with their first
    // message; other windows have none.
    static PageWindow* FromHwnd(HWND hwnd);
    static PageWindow* Ensure(HWND hwnd);
    // The state goes with the window; while events are being delivered it waits for them.
    static void Destroy(HWND hwnd);
    // The window whose page holds the element, or null for a detached element.
    static PageWindow* Of(hl::Node* n);

    explicit PageWindow(HWND hwnd);
    ~PageWindow();

    HWND hwnd() const { return hwnd_; }
    hl::Page& page() { return page_; }
    // The page laid out at the window's client size (redone only after changes), with the
    // images it met fetched and the edit controls placed.
    const hl::Layout& LaidOut();
    // Draws the page as the window shows it (scrolled) into `dc`; `area` in client coordinates.
    void Render(HDC dc, const RECT& area);
    // Where the page's origin is in the window (scrolling moves it up).
    POINT Origin() const { return POINT{-scroll_.x, -scroll_.y}; }
    EditControls& edits() { return edits_; }
    // The option list of the drop-down now open (its window is null while none is).
    const DropList& dropList() const { return dropList_; }
    // Scrolls the page (vertically, within its height) to `y`, or so that the element shows
    // (scrolling the elements it sits in first).
    void ScrollTo(int y);
    void ScrollIntoView(hl::Node* n);
    // Scrolls an element with "overflow: auto" or "scroll" (uid) to `top`; true when it moved.
    bool ScrollElementTo(uint32_t uid, int top);
    void SetCallback(LPHTMLAYOUT_NOTIFY cb, LPVOID param)
    {
        callback_ = cb;
        callbackParam_ = param;
    }

    // A document of the host's (its sub-resources are the host's to give); a remote page being
    // fetched is given up.
    bool LoadBytes(const BYTE* bytes, size_t length);
    // Starts fetching an http or https page: the page shown stays, and stays usable, until the
    // new one has arrived with its style sheets; its pictures follow as they come. A page that
    // cannot be fetched is replaced by a short message. False for any other kind of address.
    bool LoadUrl(const std::string& url);
    // The address of the remote page shown; empty while the page is the host's.
    const std::string& RemoteUrl() const { return remoteUrl_; }
    // An answer to HLN_LOAD_DATA (during the notification) or data arriving later.
    bool DataReady(const std::u16string& uri, const BYTE* data, DWORD length);

    // Events. Each returns whether a handler handled it.
    bool SendBehaviorEvent(hl::Node* target, UINT code, hl::Node* source, UINT_PTR reason);
    void PostBehaviorEvent(hl::Node* target, UINT code, hl::Node* source, UINT_PTR reason);
    // `pos`: page coordinates; each handler gets them relative to its own element as well.
    bool SendMouse(hl::Node* target, UINT cmd, UINT buttons, UINT altState, POINT pos);
    bool SendKey(hl::Node* target, UINT cmd, UINT keyCode, UINT altState);
    // Moves the focus: the old element gets FOCUS_LOST, the new one FOCUS_GOT; the keyboard
    // focus follows (to the element's edit control, else to the page window).
    void MoveFocus(hl::Node* to, bool byMouse);
    // Tab order: the focusable elements in document order, positive "tabindex" values first.
    std::vector<hl::Node*> TabOrder();
    void MoveTab(bool back);
    // What a click (or Space/Enter) does to a control: a button raises BUTTON_CLICK, a check box
    // toggles, a radio button is chosen within its group, a drop-down list opens.
    void Activate(hl::Node* control, UINT reason);
    // The deepest element at a point of the window.
    hl::Node* HitElement(POINT client);

    // Popups. An element has one when its "popup" or "titleid" attribute names an element of the
    // page by id ("#id" or "id"), else when it has a <popup> child. When the mouse rests on such
    // an element (or inside it) the popup is requested (POPUP_REQUEST to the popup with the
    // element as source, so that handlers fill it) and then shown over the page near the mouse,
    // unless it was left without text or picture; it hides when the mouse leaves the element,
    // moves onto the popup or presses a button.
    static hl::Node* PopupOf(hl::Node* element);
    // Requests and shows the popup of `owner` at page point `pos`; false when it shows none.
    bool ShowPopup(hl::Node* owner, POINT pos);
    void HidePopup();
    hl::Node* ShownPopup() const { return popup_.get(); }
    // The shown popup is painted, from the page's layout, in a window of its own over the page.
    void PaintPopup(HDC dc);
    // What a right click released on an element raises: CONTEXT_MENU_REQUEST at it.
    bool RequestContextMenu(hl::Node* n);
    // From the edit controls: keys (true when the page used them) and focus.
    bool OnEditKey(HWND edit, UINT msg, WPARAM key);
    void OnEditFocus(HWND edit);

    void SetCapture(hl::Node* n);
    void ReleaseCapture();
    void SetTimer(hl::Node* n, UINT ms);

    // Adds a handler to an element and tells it (BEHAVIOR_ATTACH); mask 0 asks the handler.
    static void AttachHandler(hl::Node* n, LPELEMENT_EVENT_PROC proc, LPVOID tag, UINT mask);
    static bool DetachHandler(hl::Node* n, LPELEMENT_EVENT_PROC proc, LPVOID tag);

    LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam, BOOL* handled);

    // hl::PageHost
    bool LoadData(const std::string& url, hl::DataType type, std::string& bytes) override;
    void AttachBehavior(hl::Node* element, const std::string& name) override;
    void DocumentComplete() override;

private:
    LRESULT Notify(NMHDR* nm);
    // Lays a document out in the window, in place of the one shown.
    bool Show(const BYTE* bytes, size_t length);
    // Remote pages (RemotePage.cpp).
    enum class FetchKind { kDocument, kStyle, kImage };
    struct FetchRequest {
        std::string url;  // absolute
        FetchKind kind;
    };
    void CancelRemote();
    uint32_t StartFetch(const std::string& url, FetchKind kind);
    void OnFetched();
    // A page whose document or style sheets are not all here in time: WinINet under Wine has no
    // time-out for a server that accepts and then says nothing, so the window keeps the time.
    static constexpr UINT_PTR kFetchTimer = 0x48530002;
    void OnFetchTimeout();
    // Fetches the style sheets the arrived document (and the sheets fetched for it) ask for; shows
    // the document once none is missing.
    void ContinueArrived();
    void ShowFailure(const std::string& url, const std::string& reason);
    // A remote page's sub-resource, resolved against its address; false when not (yet) here.
    bool RemoteData(const std::string& url, hl::DataType type, std::string& bytes);
    void AttachRemoteBehavior(hl::Node* element, const std::string& name);
    // A link of a remote page that no handler took: its own site's pages open in this window.
    void FollowRemoteLink(hl::Node* link);
    void Paint();
    // Sets the scroll bar's range for the laid-out page; true when that changed the view's size.
    bool UpdateScrollBar();
    void DrawElementScrollBars(HDC dc);
    // Element handlers that draw (HANDLE_DRAW) draw their element's background, content and
    // foreground layers over what the page drew there, with the element's border box at the
    // context's origin and clipped to it.
    void DrawElementHandlers(HDC dc, const RECT& area);
    // The wheel: element handlers first (MOUSE_WHEEL), then the scrolling elements under the
    // cursor from the innermost out, then the page.
    void OnWheel(WPARAM wParam, LPARAM lParam);
    // A press on an element's scroll bar: the thumb is dragged, the track pages. True when the
    // point was on a bar.
    bool PressScrollBar(POINT doc);
    // Scrolls the element the keys scroll (around the focus, else the one last clicked or
    // wheeled in); true when it moved.
    bool KeyScrollElement(UINT key);
    // The next scrolling element above the one given (0 for the innermost at the element).
    uint32_t OuterScroller(uint32_t uid) const;
    void OnMouse(UINT msg, WPARAM wParam, LPARAM lParam);
    void UpdateHover(hl::Node* deepest, POINT doc);
    // After a move: hides a popup the mouse left and waits for the mouse to rest on an element
    // with a popup.
    void TrackPopup(hl::Node* deepest, POINT doc);
    void OnRestTimer();
    void ClearHover();
    // Takes `bit` from the elements of `chain` and gives it to `from` and its ancestors.
    void MarkChain(std::vector<hl::NodeRef>& chain, hl::Node* from, uint32_t bit);
    void SetActiveChain(hl::Node* from);
    bool DefaultKey(UINT key, UINT alt);
    void FetchMissingImages();
    void OpenDropDown(hl::Node* list);
    void DropListClosed(int row);
    void ChooseOption(hl::Node* list, hl::Node* option, UINT reason);
    // The window that takes the keyboard for an element: its edit control (an editable
    // drop-down's is its caption's), else the page window.
    HWND KeyboardWindowOf(hl::Node* n);
    static UINT AltState();
    NMHDR Header(UINT code) const;
    void OnTimer(UINT_PTR id);
    void RunPostedEvents();
    void DetachAllHandlers();
    // Keeps the state alive while handlers run (a handler may destroy the window).
    class Busy;
    int busy_ = 0;
    bool doomed_ = false;

    HWND hwnd_;
    hl::Page page_;
    GdiContainer container_;  // before the layout, whose document uses its fonts
    hl::Layout layout_;
    EditControls edits_;
    // The open drop-down list, its control and options as they were when it opened.
    DropList dropList_;
    hl::NodeRef dropOwner_;
    std::vector<hl::NodeRef> dropOptions_;
    bool inLayout_ = false;
    bool fetchPosted_ = false;
    POINT scroll_{0, 0};
    // Double buffer of the window's painting.
    HDC backDc_ = nullptr;
    HBITMAP backBitmap_ = nullptr;
    HGDIOBJ backOld_ = nullptr;
    SIZE backSize_{0, 0};
    // Mouse: the elements under the cursor (deepest first), pressed ones, the pressed control.
    std::vector<hl::NodeRef> hoverChain_;
    std::vector<hl::NodeRef> activeChain_;
    hl::NodeRef pressed_;
    bool tracking_ = false;
    bool buttonCapture_ = false;
    SIZE scrollRange_{-1, -1};
    // Element scrolling: the element whose thumb is dragged, where the thumb was grabbed, and the
    // element the keys scroll when the focus is in none.
    uint32_t barDrag_ = 0;
    int barGrab_ = 0;
    uint32_t keyScroller_ = 0;  // (content height, view height) the scroll bar was last set for
    LPHTMLAYOUT_NOTIFY callback_ = nullptr;
    LPVOID callbackParam_ = nullptr;
    // The request HLN_LOAD_DATA is asking about while the host answers.
    struct Pending {
        std::u16string uri;
        bool answered = false;
        std::string bytes;
    };
    Pending* pending_ = nullptr;
    std::map<UINT_PTR, uint32_t> timers_;  // timer id -> element uid
    struct Posted {
        uint32_t target, source;
        UINT code;
        UINT_PTR reason;
    };
    std::vector<Posted> posted_;
    // The popup shown, the element it belongs to, the runtime styles showing it replaced; the
    // element the mouse rests on while the rest timer runs, and where.
    hl::NodeRef popup_;
    hl::NodeRef popupOwner_;
    std::map<std::string, std::string> popupSaved_;
    hl::NodeRef restOwner_;
    POINT restPos_{0, 0};
    HWND tipWnd_ = nullptr;
    // The remote page shown (its address, empty for the host's), the one on its way (address,
    // bytes, how many rounds of style sheets were fetched for it), what was fetched for either
    // (an empty text when a fetch failed), the fetches running and the pictures asked for.
    std::string remoteUrl_;
    std::string arrivedUrl_;
    std::string arrivedBytes_;
    int styleRounds_ = 0;
    std::map<std::string, std::string> fetched_;
    std::map<uint32_t, FetchRequest> fetches_;
    hl::RemotePictures pictures_;
    size_t fetchedBytes_ = 0;
    uint32_t nextFetch_ = 1;
    std::unique_ptr<WebFetcher> fetcher_;
};

class PageWindow::Busy {
public:
    explicit Busy(PageWindow* w) : w_(w) { ++w_->busy_; }
    ~Busy()
    {
        if (--w_->busy_ == 0 && w_->doomed_)
            delete w_;
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    PageWindow* w_;
};

}  // namespace htmlayout
