#include "app/KeptWindow.h"

void KeptWindow::Replace(HWND fresh, int show)
{
    Close();
    window_ = fresh;
    if (window_ != nullptr)
        ShowWindow(window_, show);
}

void KeptWindow::Close()
{
    if (IsOpen())
        DestroyWindow(window_);
    window_ = nullptr;
}
