/*
 * Turns a pet card into bytes and back; both functions must keep the same field order, since
 * nothing in the record names its fields.
 */
#include "im/PetPresence.h"

#include "petrec/PetInfo.h"
#include "petrec/ByteReader.h"
#include "petrec/ByteWriter.h"
#include "petrec/PetLevelTable.h"

std::string EncodePetPresence(const BuddyInfo& own)
{
    ByteWriter writer;
    writer.PutByte(own.petType);
    writer.PutByte(own.presence);
    writer.PutU32(static_cast<uint32_t>(own.experience));
    writer.PutString(own.PetName());
    writer.PutString(own.OwnerNick());
    return writer.Take();
}

bool DecodePetPresence(const std::string& bytes, BuddyInfo& card, const PetLevelTable* levels)
{
    ByteReader reader(bytes);
    const uint8_t petType = reader.ReadByte();
    const uint8_t status = reader.ReadByte();
    const int32_t experience = static_cast<int32_t>(reader.ReadU32());
    std::string petName = reader.ReadString();
    std::string nick = reader.ReadString();
    // One check covers the five reads above, and the card is written after it.
    if (!reader.Ok())
        return false;
    card.petType = petType;
    card.presence = status;
    card.experience = experience;
    // Copied here before the move below empties petName.
    card.displayName = petName;
    card.cardTexts[0] = std::move(petName);
    card.cardTexts[1] = std::move(nick);
    if (levels != nullptr) {
        const int level = levels->LevelOfExp(experience);
        // Clamped to fit a byte: -1 becomes 0 and 300 becomes 255.
        card.level = static_cast<uint8_t>(level < 0 ? 0 : (level > 255 ? 255 : level));
    }
    return true;
}
