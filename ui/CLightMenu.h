// The menu model holder of the main dialog and the chat dialog.
#pragma once

#include "ui/CDynamicItems.h"

class CLightMenu : public CDynamicItems {
public:
    explicit CLightMenu(MenuInfoProvider* provider) : CDynamicItems(provider) {}
    // Empties the model when the owner closes.
    void Destroy() { root_.Clear(); }
};
