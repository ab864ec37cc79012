// One IM message on its way to a dialog.
#pragma once

#include <string>

struct IMMsg {
    IMMsg(int peerUserId_, const std::u16string& text_, int kind_, int unread_)
        : peerUserId(peerUserId_), text(text_), kind(kind_), unread(unread_)
    {
    }

    int peerUserId;
    std::u16string text;
    // 0 a chat dialog, 2 a game window.
    int kind;
    int unread;
};

// A dialog opened by the IM hub.
class IMDialog {
public:
    virtual ~IMDialog() = default;
};
