// The text inputs of a page as windowed edit controls, children of the page window placed on
// their elements' boxes. Typing writes the value back to the element and raises
// EDIT_VALUE_CHANGED; a value set through the engine shows in the control on the next sync.
#pragma once
#ifndef NOMINMAX
#define NOMINMAX  // std::min/std::max, not the window header's macros
#endif
#include <windows.h>

#include <cstdint>
#include <map>
#include <string>

#include "outside/htmlayout/core/Layout.h"
#include "outside/htmlayout/core/Page.h"

namespace htmlayout {

class PageWindow;

class EditControls {
public:
    explicit EditControls(PageWindow& owner) : owner_(owner) {}
    ~EditControls() { Clear(); }
    EditControls(const EditControls&) = delete;
    EditControls& operator=(const EditControls&) = delete;

    static bool IsEditKind(const hl::Node* n);

    // Creates, places, refills and removes edit windows so that they match the laid-out page;
    // the page's origin is at (ox, oy) of the page window.
    void Sync(hl::Page& page, const hl::Layout& layout, int ox, int oy, HFONT font);
    void Clear();
    HWND WindowOf(const hl::Node* n) const;
    // Uid of the element a control of ours stands for; 0 for any other window.
    uint32_t UidOf(HWND hwnd) const;
    // WM_COMMAND from a child of the page window; true when it was one of ours.
    bool OnCommand(WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int LineHeight(HFONT font);
    struct Entry {
        HWND hwnd = nullptr;
        std::u16string shown;  // the value last put into or read from the control
    };

    PageWindow& owner_;
    std::map<uint32_t, Entry> edits_;  // element uid -> control
    bool filling_ = false;             // our own SetWindowText, not the user's typing
    HFONT measuredFont_ = nullptr;
    int lineHeight_ = 0;
};

}  // namespace htmlayout
