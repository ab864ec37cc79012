/*
 * Turns a fight round into bytes, reads a buddy's bytes back into a round, and converts a round to
 * the map server's request form. The bytes carry no field names, so EncodePkRound and
 * DecodePkRound must keep the same order and widths. The script flags, tail, text1 and text2 are
 * not sent.
 */
#include "visit/PkRound.h"

#include "petrec/ByteReader.h"
#include "petrec/ByteWriter.h"

namespace {

// The attribute count travels as a 16-bit little-endian number.
void PutU16(ByteWriter& writer, uint16_t value)
{
    writer.PutByte(static_cast<uint8_t>(value & 0xFF));
    writer.PutByte(static_cast<uint8_t>(value >> 8));
}

uint16_t ReadU16(ByteReader& reader)
{
    // Two separate statements fix which byte is read first; inside one expression the order of the
    // calls would be open. Bytes 0x0B 0x00 give 11.
    const uint8_t low = reader.ReadByte();
    const uint8_t high = reader.ReadByte();
    return static_cast<uint16_t>(low | (high << 8));
}

int32_t ReadI32(ByteReader& reader)
{
    return static_cast<int32_t>(reader.ReadU32());
}

}  // namespace

void PkRound::Clear()
{
    scriptFinished = false;
    scriptStarted = false;
    kind = 0;
    choice = 0;
    skillLevel = 0;
    itemEntry = 0;
}

std::string EncodePkRound(const PkRound& round)
{
    ByteWriter writer;
    writer.PutU32(static_cast<uint32_t>(round.petId));
    writer.PutU32(static_cast<uint32_t>(round.kind));
    writer.PutU32(static_cast<uint32_t>(round.choice));
    writer.PutU32(static_cast<uint32_t>(round.skillLevel));
    writer.PutU32(static_cast<uint32_t>(round.skillBonus));
    PutU16(writer, PkRound::kAttributeCount);
    for (int32_t attribute : round.attributes)
        writer.PutU32(static_cast<uint32_t>(attribute));
    writer.PutU32(static_cast<uint32_t>(round.extra));
    writer.PutString(round.fileName);
    writer.PutString(round.scriptName);
    writer.PutU32(static_cast<uint32_t>(round.itemEntry));
    return writer.Take();
}

bool DecodePkRound(const std::string& body, PkRound& round)
{
    ByteReader reader(body);
    // Decoding fills a copy, so a refused body leaves the caller's round alone, and an accepted
    // one keeps the fields that do not travel.
    PkRound read = round;
    read.petId = ReadI32(reader);
    read.kind = ReadI32(reader);
    read.choice = ReadI32(reader);
    read.skillLevel = ReadI32(reader);
    read.skillBonus = ReadI32(reader);
    const uint16_t count = ReadU16(reader);
    if (!reader.Ok() || count > PkRound::kAttributeCount)
        return false;
    // With a count of 3, attributes 0 to 2 come from the body and 3 to 10 become zero, so no older
    // values survive.
    for (int i = 0; i < PkRound::kAttributeCount; ++i)
        read.attributes[i] = i < count ? ReadI32(reader) : 0;
    read.extra = ReadI32(reader);
    read.fileName = reader.ReadString();
    read.scriptName = reader.ReadString();
    read.itemEntry = ReadI32(reader);
    if (!reader.Ok())
        return false;
    // The numbers drive our fight and go to the map server with our round: the same bounds as
    // the request applies.
    std::string reason;
    // ToPkChoice does not carry itemEntry, so CheckPkChoice cannot see it and its range is tested
    // here.
    if (!CheckPkChoice(ToPkChoice(read), reason) || read.itemEntry < 0 || read.itemEntry > PkChoice::kMaxNumber)
        return false;
    read.scriptName += "F";
    round = read;
    return true;
}

PkChoice ToPkChoice(const PkRound& round)
{
    PkChoice choice;
    choice.roleId = round.petId;
    choice.kind = round.kind;
    choice.key = round.choice;
    choice.value = round.skillLevel;
    choice.attribute = round.skillBonus;
    for (int i = 0; i < PkRound::kAttributeCount; ++i)
        choice.attributes[i] = round.attributes[i];
    choice.powerMax = round.extra;
    choice.tail = round.tail;
    choice.text1 = round.text1;
    choice.text2 = round.text2;
    return choice;
}
