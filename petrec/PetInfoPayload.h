// The binary form of a pet record that two clients exchange (pet-information replies and the
// visit messages): little-endian ints, texts as a 16-bit length and the bytes, int arrays as a
// 16-bit count and the values.
#pragma once

#include <cstddef>
#include <string>

class PetLevelTable;
struct PetInfo;

// The payload of an empty record: 1 + 4 + 4 + 4 x 2 + five arrays + 1 + 8 x 2 bytes.
constexpr size_t kEmptyPetInfoPayload = 224;

// Writes the record's payload into out, replacing its contents. A text longer than 65535 bytes is
// cut to that length.
void EncodePetInfo(std::string& out, const PetInfo& record);
// Reads a payload from a buddy into the record, sets its account to the sender and its level from
// the experience by the levels given. A payload that ends early or holds an array longer than its field is refused
// (false) and the record left unchanged; bytes after the last text are ignored.
bool DecodePetInfo(PetInfo& record, const std::string& bytes, const std::string& sender, const PetLevelTable& levels);
