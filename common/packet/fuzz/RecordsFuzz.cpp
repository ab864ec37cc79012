// Typed records from hostile bytes, with integer keys and with text keys (the first byte picks
// which): a stream either parses or is refused with kError, and whatever parsed serializes to bytes
// that parse to the same record.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/packet/CKeyVal.h"
#include "testing/FuzzSupport.h"

namespace {

template <typename Key>
void RoundTrip(const uint8_t* data, size_t size)
{
    Packet::CKeyVal<Key> record;
    try {
        record.Parse(data, size);
    } catch (const char*) {
        // Refused part-way: the entries before the bad value stay and must round-trip too.
    }
    std::vector<uint8_t> first;
    record.Serialize(first);
    Packet::CKeyVal<Key> again;
    again.Parse(first);  // throws (and the target fails) when the record wrote what it refuses
    std::vector<uint8_t> second;
    again.Serialize(second);
    felbix_fuzz::Check(first == second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] & 1)
        RoundTrip<int32_t>(data + 1, size - 1);
    else
        RoundTrip<ic_string>(data + 1, size - 1);
    return 0;
}
