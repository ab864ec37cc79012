// The bytes buddies send: the pet presence record, the program message's element text and the
// byte reader under them, and a chat body (the bytes as UTF-16). Nothing may be read beyond the
// data; a peer's body written anew reads as the same body again, and a plain body from an
// ordinary client shows exactly its text (but for blanks at its ends).
#include <cstddef>
#include <cstdint>
#include <string>

#include "petrec/PetInfo.h"
#include "im/BoxMsg.h"
#include "im/xmpp/BoxMsgText.h"
#include "im/ChatBody.h"
#include "petrec/ByteReader.h"
#include "im/PetPresence.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    BuddyInfo card;
    if (DecodePetPresence(bytes, card) && EncodePetPresence(card).size() > bytes.size())
        __builtin_trap();
    std::string payload;
    if (DecodeBoxMsgText(bytes, payload) && EncodeBoxMsgText(payload) != bytes)
        __builtin_trap();
    std::u16string body(size / 2, u'\0');
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const std::u16string once = ChatBody::FromPeer(body, 0x808080);
    if (ChatBody::FromPeer(once, 0x808080) != once)
        __builtin_trap();
    const std::u16string markup = ChatBody::FromPlainText(body);
    std::u16string typed;
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] == u'\r' && i + 1 < body.size() && body[i + 1] == u'\n')
            continue;
        if (body[i] != 0)
            typed += body[i] == u'\r' ? u'\n' : body[i];
    }
    // Blanks at the ends of a body are not shown, whoever sent it.
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\f' || c == u'\v'; };
    size_t first = 0, last = typed.size();
    while (first < last && blank(typed[first]))
        ++first;
    while (last > first && blank(typed[last - 1]))
        --last;
    if (ChatBody::ToPlainText(ChatBody::FromPeer(markup, 0x808080)) != typed.substr(first, last - first))
        __builtin_trap();
    ByteReader reader(bytes);
    while (reader.Ok() && reader.Remaining() > 0) {
        reader.ReadString();
        reader.ReadU32();
        reader.ReadByte();
    }
    return 0;
}
