// The light dialog base: a native dialog in the skin. Its caption is replaced by a band of the
// skin with the icon, the title and the caption buttons (whose clicks reach the dialog as
// WM_NOTIFY kCaptionButtonClick from control kCaptionStripId), its border is one pixel of UI colour
// 9 with one of UI colour 8 inside, a press in the client area outside the child controls drags
// the window, and every child control whose id names a string resource shows that string as its
// tool tip.
//
// The dialog procedure calls Attach at WM_INITDIALOG and hands every message it does not take
// itself to Handle; a dialog that handles the caption clicks itself takes the WM_NOTIFY first.
#pragma once

#include <windows.h>

enum : UINT { kCaptionButtonClick = 0x8000 };
enum : int { kCaptionStripId = 5 };
// The caption buttons' items.
enum CaptionItem : int { kCaptionClose = 0, kCaptionMinimize = 1, kCaptionMaximize = 2 };

struct NMCAPTIONBUTTON {
    NMHDR hdr;
    int item;
};

class LightDialogFrame {
public:
    enum { kCaptionHeight = 24, kBorder = 2, kButtonSize = 18, kButtonGap = 2, kGrip = 4, kTipWidth = 250 };

    LightDialogFrame() = default;
    LightDialogFrame(const LightDialogFrame&) = delete;
    LightDialogFrame& operator=(const LightDialogFrame&) = delete;
    ~LightDialogFrame();

    // Replaces the caption and gives the child controls their tips; resources come from module
    // (the program's when null).
    void Attach(HWND dialog, HINSTANCE module = nullptr);
    // True when the message was taken; *result is then the dialog procedure's answer (the message
    // result is already set where the dialog manager reads it).
    bool Handle(UINT msg, WPARAM wp, LPARAM lp, INT_PTR* result);

    // The caption buttons shown, right to left: close, then maximise and minimise when the
    // dialog's style asked for them. The button's rectangle in window coordinates.
    bool ButtonRect(CaptionItem item, RECT* rect) const;
    // What a default dialog does with a caption button: close ends it with IDCANCEL, minimise,
    // maximise or restore.
    void DefaultCaptionAction(int item);
    HWND ToolTips() const { return tips_; }
    bool IsDragging() const { return dragging_; }

private:
    void PaintFrame();
    // The dialog's shape follows its size (see the source for why it has one).
    void ShapeToWindow();
    LRESULT HitTest(POINT screen) const;
    int ButtonAt(POINT window) const;
    void Notify(int item);
    void AddTips(HINSTANCE module);

    HWND dialog_ = nullptr;
    HWND tips_ = nullptr;
    bool minimizeBox_ = false;
    bool maximizeBox_ = false;
    bool sizable_ = false;
    int pressed_ = -1;  // caption button under a press, -1 for none
    bool dragging_ = false;
    POINT dragFrom_{};
};

template <class T>
class CLightDialogImpl : public LightDialogFrame {
};
