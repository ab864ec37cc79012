/*
 * Adds a received mark and a text lookup to the base board, which does the actual reading and
 * writing.
 */
#include "behavior/board/DashBoardNet.h"

#include "foundation/sys/Archive.h"

bool DashBoardNet::Serialize(Archive& archive)
{
    // Set before the base reads, so a failed read leaves it set too.
    if (archive.IsReading())
        received_ = true;
    return DashBoardBase::Serialize(archive);
}

bool DashBoardNet::FindText(const std::string& tagText, std::string& out)
{
    return ValueText(GetVars(), tagText, out);
}
