// A buddy's pet record payload: nothing is read beyond the bytes nor written beyond a field, a
// refused payload leaves the record alone, and an accepted one writes back to what it read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "petrec/PetInfo.h"
#include "petrec/PetRules.h"
#include "testing/FuzzSupport.h"
#include "petrec/PetInfoPayload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const NoPetLevels levels;
    PetInfo record;
    record.cardTexts[3] = "before";
    if (!DecodePetInfo(record, bytes, "fuzz@im", levels)) {
        felbix_fuzz::Check(record.cardTexts[3] == "before" && record.jid.empty());
        return 0;
    }
    felbix_fuzz::Check(record.jid == "fuzz@im");
    std::string again;
    EncodePetInfo(again, record);
    PetInfo reread;
    felbix_fuzz::Check(DecodePetInfo(reread, again, "fuzz@im", levels));
    std::string third;
    EncodePetInfo(third, reread);
    felbix_fuzz::Check(third == again);
    return 0;
}
