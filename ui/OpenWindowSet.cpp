/*
 * Stores addresses of window handles, not the handles, so a broadcast reads what each object holds
 * at that moment; an address must be erased before its object goes.
 */
#include "ui/OpenWindowSet.h"

#include <algorithm>

OpenWindowSet& OpenWindowSet::Instance()
{
    static OpenWindowSet set;
    return set;
}

void OpenWindowSet::Insert(HWND* window)
{
    // A second entry for the same address would make a broadcast reach that window twice.
    if (window && !Contains(window))
        windows_.push_back(window);
}

void OpenWindowSet::Erase(HWND* window)
{
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

bool OpenWindowSet::Contains(HWND* window) const
{
    return std::find(windows_.begin(), windows_.end(), window) != windows_.end();
}

void OpenWindowSet::PostToAll(HWND except, UINT msg, WPARAM wParam, LPARAM lParam) const
{
    // A copy: a window may leave the set while the messages go out.
    const std::vector<HWND*> windows = windows_;
    for (HWND* slot : windows) {
        const HWND window = *slot;
        // Posting only queues the message, so anything wParam or lParam points to must outlive
        // this call.
        if (window != nullptr && window != except && IsWindow(window))
            PostMessageA(window, msg, wParam, lParam);
    }
}

void PostToOpenWindows(HWND except, UINT msg, WPARAM wParam, LPARAM lParam)
{
    OpenWindowSet::Instance().PostToAll(except, msg, wParam, lParam);
}

void MakeOpenWindowSet()
{
    OpenWindowSet::Instance();
}
