/*
 * Gives windows the board's live values, not a copy; PlayWidget only logs and returns false.
 */
#include "behavior/board/BehUIHelper.h"

#include "behavior/board/DashBoard.h"
#include "foundation/core/NotBuiltYet.h"

ScriptVal* BehUIHelper::GetDashboardVars()
{
    return &board_.GetVars();
}

bool BehUIHelper::PlayWidget(int)
{
    LogNotBuiltYet("BehUIHelper::PlayWidget (widget scripts)");
    return false;
}
