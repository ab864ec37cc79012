// How the pet centre makes the windows of its buildings: each makes its own page's window as a
// layered popup owned by the given parent, title picture 0. The objects live as long as the pet
// centre; their windows come and go.
#pragma once

#include "foundation/core/WindowTypes.h"

class CpetCenterSubWnd {
public:
    virtual ~CpetCenterSubWnd() = default;
    // The new window's handle; null when it could not be made.
    virtual HWND CreateAsChild(HWND parent) = 0;
};
