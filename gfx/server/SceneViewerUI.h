// The window of a pet row's speech bubble: a constant-alpha window (faded in and out) holding
// Vantro's HTML control, shaped about five times as wide as high around its text, with the skin
// window around it and just under it (both owned by the bubble's owner). The shape comes from
// three measures of the page on the control's window DC: 12288 pixels wide, as wide as that
// height, and as wide as the square root of five times the product of the two heights. It closes
// itself after its display time and collects the user's answer: a clicked link's address, a
// submitted form value, or nothing (a click on the bubble itself or the time running out); the
// bubble scene reads the answer once the viewer is done. A submitted value arrives as a posted
// pointer and is taken only when the bubble's own form callback posted it, so a stray message
// from another window never becomes an answer or is freed.
#pragma once

#include <string>

#include "gfx/server/GfxWndSkin.h"
#include "gfx/server/SceneViewerBase.h"
#include "foundation/core/ProgramMessages.h"
#include "foundation/core/SkinInfo.h"

struct HtmlSubmitRecord;

class SceneViewerUI : public SceneViewerBase {
public:
    // The display-time timer and the time a bubble shows without one.
    enum : UINT { kDisplayTimer = 2, kDefaultDisplayMilliseconds = 30000 };
    // The longest answer a form gives, in bytes.
    static constexpr size_t kMaxSubmitted = 1023;

    SceneViewerUI();
    ~SceneViewerUI() override;

    // A popup from the start: a window made overlapped (with a caption) goes to a window manager
    // for good, which restacks it with every window of its owner's when it is raised.
    int GetStyle(int which) override;
    void OnTimer(int id) override;
    // Refreshes the layered pictures.
    void OnPaint(WPARAM wParam) override;
    bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // With fromVisibility (the user's show/hide of all pets) a done bubble is not shown again;
    // otherwise hiding also stops the display time. A bubble that shows comes first of its band
    // (topmost or not), its skin just under it.
    void Show(bool show, bool fromVisibility) override;
    // The bubble topmost and first of all windows and its skin just under it, in the window list
    // and on the display.
    void PutOnTop() override;
    // Stores, moves the window and fits the skin around it again.
    void SetPos(int x, int y) override;
    void SetHidden(bool hidden) override;
    // The bubble window, its skin window and the HTML control in it; false without the control
    // (Vantro's window class is not registered).
    bool Create(HWND parent) override;
    // The window stays until the viewer goes.
    void DestroyWnd() override {}
    void* GetPixels() override { return nullptr; }

    // Shows a new text: measured at its natural height, then at that height as width, the bubble
    // becomes about five times as wide as high; shown for `seconds` (30 s when not above 0); the
    // answer is cleared. The scene is not used.
    void MeasureHtml(void* scene, const std::string& text, float seconds);
    // Pushes the layered pictures of the bubble and its skin.
    void Refresh();
    // A shown bubble that a window of its band raised since overlaps comes first again, its skin
    // just under it.
    void KeepOnTop();

    // The skin window's; false when the description has no name or no picture.
    bool SetSkin(const SkinInfo& skin);
    const SkinInfo& GetSkin() const { return skin_.GetSkin(); }
    GfxWndSkin& GetSkinWnd() { return skin_; }
    std::string GetAnswer() const { return answer_; }
    bool IsDone() const { return done_; }
    HWND GetHtmlWindow() const { return html_; }

    // Links the bubble hands to the shell: http and https addresses only, so a text can never make
    // the bubble open a local file or start a program.
    static bool IsOpenableLink(const char* href);
    // The HTML control's form-submit callback: the first pair's value that has one (at most 1023
    // bytes) goes to the bubble as kBubbleSubmittedMessage.
    static int WINAPI BubbleFormSubmitted(HWND control, const HtmlSubmitRecord* record, int userValue);

protected:
    // Hands an openable link to the shell.
    virtual void OpenLink(const char* href);

    std::string answer_;
    bool done_ = false;
    HWND html_ = nullptr;
    GfxWndSkin skin_;

private:
    // The bubble first of the band (HWND_TOP or HWND_TOPMOST) and its skin just under it.
    void Raise(HWND band);
    void OnNotify(const NMHDR* header);
    void OnSubmitted(WPARAM text);
};
