/*
 * Keeps one window handle and asks the desktop whether it is still alive before destroying it,
 * since the window can vanish without Close being called.
 */
#include "app/KeptWindow.h"

#include "app/DesktopFace.h"
#include "app/Neighbours.h"

void KeptWindow::Replace(HWND fresh, int show)
{
    Close();
    window_ = fresh;
    if (window_ != nullptr)
        Neighbours::Desktop().ShowWindow(window_, show);
}

void KeptWindow::Close()
{
    if (IsOpen())
        Neighbours::Desktop().DestroyWindow(window_);
    window_ = nullptr;
}

bool KeptWindow::IsOpen() const
{
    return window_ != nullptr && Neighbours::Desktop().IsWindow(window_);
}
