/*
 * Turns a pet record into a flat byte string and back. The fields carry no tags, so EncodePetInfo
 * and DecodePetInfo must go through them in the same order, and a change to one needs the same
 * change in the other. Decoding draws all its bytes through PayloadReader's Take, whose failure
 * sticks, so one check after the last field covers them all.
 */
#include "petrec/PetInfoPayload.h"

#include <cstdint>

#include "foundation/core/LittleEndian.h"
#include "petrec/PetInfo.h"
#include "petrec/PetRules.h"

namespace {

constexpr size_t kMaxText = 0xffff;

void PutU16(std::string& out, size_t value)
{
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>((value >> 8) & 0xff));
}

void PutInt(std::string& out, int32_t value)
{
    char bytes[4];
    PutLe32(bytes, static_cast<uint32_t>(value));
    out.append(bytes, sizeof bytes);
}

// The length field holds 16 bits: a longer text is cut rather than leaving bytes the reader would
// take for the next field.
void PutText(std::string& out, const std::string& text)
{
    const size_t length = text.size() < kMaxText ? text.size() : kMaxText;
    PutU16(out, length);
    out.append(text, 0, length);
}

template <size_t N>
void PutInts(std::string& out, const int32_t (&values)[N])
{
    // N comes from the array's type, so the count follows when a field is resized; a reader whose
    // field is smaller then refuses the record.
    PutU16(out, N);
    for (int32_t value : values)
        PutInt(out, value);
}

// Reads a buddy's bytes: every read checks what is left, and fails for good once one did not fit.
class PayloadReader {
public:
    explicit PayloadReader(const std::string& bytes) : bytes_(bytes) {}

    bool Ok() const { return ok_; }

    bool Take(size_t count, const unsigned char*& at)
    {
        // position_ never passes the size, so the subtraction cannot wrap; a count of 65535 with
        // 10 bytes left fails here before any pointer is formed.
        if (!ok_ || bytes_.size() - position_ < count) {
            ok_ = false;
            return false;
        }
        at = reinterpret_cast<const unsigned char*>(bytes_.data()) + position_;
        position_ += count;
        return true;
    }

    uint8_t Byte()
    {
        const unsigned char* at = nullptr;
        return Take(1, at) ? at[0] : 0;
    }

    size_t U16()
    {
        const unsigned char* at = nullptr;
        return Take(2, at) ? static_cast<size_t>(at[0] | (at[1] << 8)) : 0;
    }

    int32_t Int()
    {
        const unsigned char* at = nullptr;
        return Take(4, at) ? static_cast<int32_t>(GetLe32(at)) : 0;
    }

    void Text(std::string& out)
    {
        // When the length itself does not fit, U16 gives 0, but Take still refuses because ok_ is
        // already false, and out keeps its old text.
        const size_t length = U16();
        const unsigned char* at = nullptr;
        if (Take(length, at))
            out.assign(reinterpret_cast<const char*>(at), length);
    }

    // An array longer than its field is refused: the writer always sends exactly the field's size.
    template <size_t N>
    void Ints(int32_t (&values)[N])
    {
        const size_t count = U16();
        if (count > N) {
            ok_ = false;
            return;
        }
        // A smaller count fills only the front of the field: with 3 sent for colours, the other 5
        // keep what the caller's record held.
        for (size_t i = 0; i < count && ok_; ++i)
            values[i] = Int();
    }

private:
    const std::string& bytes_;
    size_t position_ = 0;
    bool ok_ = true;
};

}  // namespace

void EncodePetInfo(std::string& out, const PetInfo& record)
{
    out.clear();
    // Of these bytes the arrays take 190: 5 x 2 for the counts and 45 x 4 for the values. Texts
    // grow the buffer beyond it.
    out.reserve(kEmptyPetInfoPayload);
    out.push_back(static_cast<char>(record.petType));
    PutInt(out, record.experience);
    PutInt(out, record.petId);
    for (const std::string& text : record.cardTexts)
        PutText(out, text);
    PutInts(out, record.colours);
    PutInts(out, record.equippedItems);
    PutInts(out, record.attributes);
    PutInts(out, record.extraValues);
    PutInts(out, record.secondExtraValues);
    out.push_back(static_cast<char>(record.ownerCode));
    for (const std::string& text : record.ownerTexts)
        PutText(out, text);
}

bool DecodePetInfo(PetInfo& record, const std::string& bytes, const std::string& sender, const PetLevelTable& levels)
{
    // Filled in a copy, so a refused payload leaves the record as it was.
    PetInfo read = record;
    PayloadReader reader(bytes);
    read.petType = reader.Byte();
    read.experience = reader.Int();
    read.petId = reader.Int();
    for (std::string& text : read.cardTexts)
        reader.Text(text);
    reader.Ints(read.colours);
    reader.Ints(read.equippedItems);
    reader.Ints(read.attributes);
    reader.Ints(read.extraValues);
    reader.Ints(read.secondExtraValues);
    read.ownerCode = reader.Byte();
    for (std::string& text : read.ownerTexts)
        reader.Text(text);
    if (!reader.Ok())
        return false;
    // The payload carries no address, so it comes from the sender. Presence, displayName and
    // groups are not sent either and stay as copied from the record.
    read.jid = sender;
    const int level = levels.LevelOfExp(read.experience);
    // The level field is one byte: 300 is held at 255, where a bare cast would give 44.
    read.level = static_cast<uint8_t>(level < 0 ? 0 : (level > 255 ? 255 : level));
    record = read;
    return true;
}
