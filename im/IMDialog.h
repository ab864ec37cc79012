// A dialog the IM hub opens for a peer and a message kind (the chat dialog, the game window). The
// hub sets the peer, the kind and its notification window when a creator made the dialog, keeps
// the online flag, and deletes the dialog on the tick after it was closed.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/core/WindowTypes.h"

class IMMsg;

class IMDialog {
public:
    IMDialog() = default;
    virtual ~IMDialog() = default;
    IMDialog(const IMDialog&) = delete;
    IMDialog& operator=(const IMDialog&) = delete;

    // Shows the message and answers false.
    virtual bool Notify(IMMsg* message);
    // True when the dialog took the message and owns it now: by default every message of its kind
    // and peer.
    virtual bool TakeMessage(IMMsg* message);
    virtual bool ShowMessage(IMMsg* message);
    // Creates or shows the window for the message.
    virtual void Activate(IMMsg* message) = 0;
    // Ends the dialog's session and closes its window.
    virtual void OnClose() = 0;
    // The peer went online (op 0 or 2) or offline (1 or 3); `online` is already updated.
    virtual void OnPeerState(int op) = 0;

    // The IM connection was lost or is back; `text` says so. By default nothing.
    virtual void OnConnectionChanged(bool connected, const std::u16string& text);

    // Asks the live hub to close the dialog.
    void Close();

    // The name a chat line is shown under: the address of a line from outside the roster (never
    // the system's own name, which is kept for the lines the program writes itself), else the
    // name the dialog knows for the sender (the own user, a buddy, the visit partner).
    static std::string LineName(const IMMsg& message, const std::string& knownName, const std::string& systemName);

    int32_t peerId = 0;
    uint8_t kind = 0;
    uint8_t online = 0;
    HWND notifyWindow = nullptr;
    uint8_t closed = 0;
};
