// A buddy's fight round: nothing is read beyond the bytes nor more than eleven attributes stored,
// a refused round leaves the record alone, and an accepted one reads back the same after writing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "testing/FuzzSupport.h"
#include "visit/PkRound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    PkRound round;
    round.scriptName = "before";
    round.choice = -7;
    if (!DecodePkRound(bytes, round)) {
        felbix_fuzz::Check(round.scriptName == "before" && round.choice == -7);
        return 0;
    }
    felbix_fuzz::Check(!round.scriptName.empty() && round.scriptName.back() == 'F');
    std::string reason;
    felbix_fuzz::Check(CheckPkChoice(ToPkChoice(round), reason));
    PkRound again;
    felbix_fuzz::Check(DecodePkRound(EncodePkRound(round), again));
    // A text is cut to 65535 bytes when written.
    if (round.scriptName.size() < 0xFFFF)
        felbix_fuzz::Check(again.scriptName == round.scriptName + "F");
    felbix_fuzz::Check(again.fileName == round.fileName);
    felbix_fuzz::Check(again.choice == round.choice && again.extra == round.extra &&
                       again.itemEntry == round.itemEntry);
    for (int i = 0; i < PkRound::kAttributeCount; ++i)
        felbix_fuzz::Check(again.attributes[i] == round.attributes[i]);
    return 0;
}
