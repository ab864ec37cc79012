/*
 * Keeps a message's peer, kind, unread mark and sender address as keyed entries in record_, with
 * the text and arrival time beside it; the getters turn a missing entry into a default.
 */
#include "im/IMMsg.h"

#include "im/IMServer.h"

#include <ctime>

IMMsg::IMMsg(int peerUserId, const std::u16string& text, int kind, int unread)
{
    record_.SetInt(kKeyPeer, peerUserId);
    record_.SetInt(kKeyKind, kind);
    record_.SetInt(kKeyUnread, unread);
    arrival_ = static_cast<int64_t>(std::time(nullptr));
    // Without a hub, or when its filter answers false, the text is kept exactly as given.
    IMServer* hub = IMServer::Instance();
    if (hub == nullptr || !hub->FilterText(text, text_))
        text_ = text;
}

int IMMsg::ReadInt(int key, int defaultValue) const
{
    int32_t value = 0;
    return record_.GetInt(key, value) ? value : defaultValue;
}

int IMMsg::GetKind() const
{
    return ReadInt(kKeyKind, -1);
}

int IMMsg::GetPeerId() const
{
    return ReadInt(kKeyPeer, 0);
}

// A message whose record lacks the entry counts as unread.
bool IMMsg::IsUnread() const
{
    return ReadInt(kKeyUnread, 1) == 1;
}

std::string IMMsg::GetSenderAddress() const
{
    std::string address;
    return record_.GetString(kKeySender, address) ? address : std::string();
}

void IMMsg::SetSenderAddress(const std::string& address)
{
    // An address too long for the record cannot be a real one: the line then names nobody.
    try {
        record_.SetString(kKeySender, address);
    } catch (...) {
        record_.Remove(kKeySender);
    }
}
