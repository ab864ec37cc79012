// The process-wide set of live HTML windows and dialogs: for each object the address of its
// window-handle member, in the order the objects were made. A window that was closed while its
// object lives on stays in the set with a handle that is no longer a window; broadcasts skip it.
// UI thread only: the set has no lock.
#pragma once

#include <windows.h>

#include <vector>

class OpenWindowSet {
public:
    // The one set, made on first use.
    static OpenWindowSet& Instance();

    void Insert(HWND* window);
    void Erase(HWND* window);
    bool Contains(HWND* window) const;

    // Posts the message to every entry that is not `except` and is still a window.
    void PostToAll(HWND except, UINT msg, WPARAM wParam, LPARAM lParam) const;

private:
    std::vector<HWND*> windows_;
};

// Posts the message to every open HTML window and dialog but `except` (null: to all of them).
void PostToOpenWindows(HWND except, UINT msg, WPARAM wParam, LPARAM lParam);
// Makes the set now if it was not made yet: an object held in a static that is made after this
// call goes before the set at the program's end, so it may still leave the set then.
void MakeOpenWindowSet();

// Makes the window of `window`, an object of the set that deletes itself with its final message.
// Returns the object, or nullptr when the window could not be made: a window destroyed during its
// creation got its final message, which deleted the object and took it out of the set; otherwise
// the object is deleted here.
template <class Window>
Window* CreateOpenWindow(Window* window, HWND parent)
{
    HWND* handle = &window->m_hWnd;
    if (!window->Create(parent, 0)) {
        if (OpenWindowSet::Instance().Contains(handle))
            delete window;
        return nullptr;
    }
    return window;
}
