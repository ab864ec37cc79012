// The chat dialog's tool bar: clear the history, cut, copy, paste, visit the buddy, fight.
#pragma once

#include "im/chat/CLightElementCtrl.h"

class CCtrlChatTool : public CLightElementCtrl {
public:
    enum { kClear = 0, kCut = 1, kCopy = 2, kPaste = 3, kVisit = 4, kFight = 5 };

    using CLightElementCtrl::CLightElementCtrl;

protected:
    void AddItems(const RECT& client) override;
};
