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
