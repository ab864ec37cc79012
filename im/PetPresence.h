// The pet presence record that rides as Base64 text in every presence the client sends: pet type,
// status code, experience, pet name and owner's nick, in the byte form of ByteWriter.
#pragma once

#include <string>

struct BuddyInfo;
class PetLevelTable;

// The bytes of the record from the sender's own card (type, status, experience, pet name, nick).
std::string EncodePetPresence(const BuddyInfo& own);
// Reads the record into a buddy's card: type, status, experience, pet name (also the published
// name) and nick; then the level of the experience by the level table when one is given. A record shorter than its
// fields is refused whole (false, the card unchanged); bytes after the nick are ignored.
bool DecodePetPresence(const std::string& bytes, BuddyInfo& card, const PetLevelTable* levels = nullptr);
