// What the window commands need of the pet status panel beside the tray button (CHtmlPetStatus
// under Wine). The UI command handler owns the object and keeps the handle of its window. It is
// declared here, beside its window, since no folder includes app/.
#pragma once

#include "foundation/core/WindowTypes.h"

class PetStatusPanel {
public:
    virtual ~PetStatusPanel() = default;
    // Creates the panel's window over the parent; null when it could not be made.
    virtual HWND Create(HWND parent) = 0;
    // Shows or hides the panel with the show command and brings its page to the front.
    virtual void ShowTip(int show) = 0;
    // Starts the timer that hides the panel once the cursor is outside it.
    virtual void ArmHideTimer() = 0;
};
