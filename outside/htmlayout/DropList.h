// The open option list of a drop-down: a popup window under the control (above it when the
// screen has no room below), above the page's window, one row per option. It never takes the
// focus, so typing stays in an editable caption; it keeps the mouse while open, so a press
// anywhere outside closes it. A choice, Escape, a press outside or a lost capture closes it.
#pragma once
#ifndef NOMINMAX
#define NOMINMAX  // std::min/std::max, not the window header's macros
#endif
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace htmlayout {

class DropList {
public:
    // Called with the chosen row after the list closed; -1 when it closed without a choice.
    using Closed = std::function<void(int row)>;

    DropList() = default;
    ~DropList() { Close(false); }
    DropList(const DropList&) = delete;
    DropList& operator=(const DropList&) = delete;

    static const char* ClassName() { return "FelbixDropList"; }

    // Opens under `anchor` (the control's box on the screen) with the row `current` marked.
    bool Open(HWND owner, const RECT& anchor, std::vector<std::u16string> rows, int current, HFONT font, Closed closed);
    // Closes without a choice; `notify` false keeps the callback quiet (its owner is going).
    void Close(bool notify = true);
    bool IsOpen() const { return hwnd_ != nullptr; }
    HWND hwnd() const { return hwnd_; }
    // Keys of the focused control while the list is open: arrows, page keys, Home and End move
    // the marked row, Enter chooses it, Escape closes. True when the key was the list's.
    bool OnKey(UINT key);
    // The wheel moves the rows shown (delta as WM_MOUSEWHEEL gives it).
    void OnWheel(int delta);

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);
    void Paint();
    int RowAt(POINT client) const;
    void Mark(int row);
    void ScrollTo(int top);
    void Finish(int row, bool notify);

    HWND hwnd_ = nullptr;
    std::vector<std::u16string> rows_;
    int marked_ = -1;
    int top_ = 0;
    int shown_ = 0;  // rows the window has room for
    int rowHeight_ = 16;
    HFONT font_ = nullptr;
    bool scrolling_ = false;  // the scroll bar holds the mouse for a moment
    Closed closed_;
};

}  // namespace htmlayout
