// One IM message on its way to a dialog: a small integer-keyed record (kind, peer user id, unread
// flag, the sender's address) and the text, which is stored already through the banned-word
// filter of the live hub.
#pragma once

#include <cstdint>
#include <string>

#include "common/packet/CKeyVal.h"

class IMMsg {
public:
    enum Kind : int32_t { kChat = 0, kFightNotice = 1, kGameWindow = 2 };
    enum Key : int { kKeyKind = 1, kKeyPeer = 2, kKeyUnread = 3, kKeySender = 4 };

    // Sets the keys and keeps the text as the live hub's filter leaves it (as it is without a hub).
    IMMsg(int peerUserId, const std::u16string& text, int kind, int unread);
    virtual ~IMMsg() = default;
    IMMsg(const IMMsg&) = default;
    IMMsg& operator=(const IMMsg&) = default;

    // Kind (-1 when absent), peer user id (0), unread flag (1).
    int GetKind() const;
    int GetPeerId() const;
    bool IsUnread() const;
    std::u16string GetText() const { return text_; }
    // When the message was made (seconds since 1970): a line waiting in the queue shows the time
    // it arrived, not the time it was shown.
    int64_t GetArrivalTime() const { return arrival_; }
    void SetArrivalTime(int64_t seconds) { arrival_ = seconds; }

    // The full IM address of whoever sent a chat line, kept so that a line from someone outside
    // the roster shows who sent it; empty for messages the program makes itself.
    std::string GetSenderAddress() const;
    void SetSenderAddress(const std::string& address);

    // A chat line cut because it was too long: the dialog says so under it.
    bool WasCut() const { return cut_; }
    void SetCut(bool cut) { cut_ = cut; }

    const Packet::CKeyVal<int>& Record() const { return record_; }
    // The values a window adds for the dialog it opens (the game window reads keys 32 to 36).
    Packet::CKeyVal<int>& Record() { return record_; }

private:
    int ReadInt(int key, int defaultValue) const;

    Packet::CKeyVal<int> record_;
    std::u16string text_;
    int64_t arrival_ = 0;
    bool cut_ = false;
};
