// The bytes buddies send: the pet presence record, the program message's element text and the
// byte reader under them. Nothing may be read beyond the data.
#include <cstddef>
#include <cstdint>
#include <string>

#include "petrec/PetInfo.h"
#include "im/BoxMsg.h"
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
    ByteReader reader(bytes);
    while (reader.Ok() && reader.Remaining() > 0) {
        reader.ReadString();
        reader.ReadU32();
        reader.ReadByte();
    }
    return 0;
}
