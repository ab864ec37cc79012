// A buddy's board as it arrives inside a behaviour: actor data, then the values' frame. Reading
// never goes past the bytes; a refused frame leaves no values; an accepted one writes back to the
// same bytes it consumed.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "behavior/board/DashBoardNet.h"
#include "foundation/data/ArchiveMem.h"
#include "testing/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ArchiveMem in;
    in.Attach(data, static_cast<unsigned>(size));
    DashBoardNet board(nullptr);
    const bool ok = board.Serialize(in);
    felbix_fuzz::Check(board.IsReceived());
    felbix_fuzz::Check(ok || board.GetVars().empty());
    if (ok) {
        std::string text;
        for (const auto& entry : board.GetVars())
            DashBoardBase::ValueText(board.GetVars(), entry.first.c_str(), text);
        ArchiveMem out;
        out.Open(nullptr, false, 0);
        board.Serialize(out);
        felbix_fuzz::Check(out.Length() <= size && out.Length() >= 48);
    }
    return 0;
}
