// The window framework's face to the shell under Windows: the parts built so far answer here
// (the about window); the rest still stands in as UINotBuilt does.
#pragma once

#include "ui/UINotBuilt.h"

class UIWindows : public UINotBuilt {
public:
    void OpenAboutWindow(HWND parent, int show) override;
};
