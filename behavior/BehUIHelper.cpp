/*
 * Plays window widget scripts: the number goes into the picker's own variable "widget", the picker
 * chooses an entry by that and the board's values, and the entry becomes a behaviour for the
 * server's queue.
 */
#include "behavior/BehUIHelper.h"

#include "behavior/Behavior.h"
#include "behavior/BehaviorServer.h"
#include "behavior/board/DashBoard.h"
#include "behavior/talkdb/TlkScriptEntry.h"

BehUIHelper::BehUIHelper(DashBoard& board) : board_(board), picker_("uicontrol.tlk")
{
    picker_.SetVar("uicontrol", 1);
    picker_.SetBoardValues(&board_.GetVars());
}

void BehUIHelper::Attach(const TalkScriptDb* db)
{
    picker_.Attach(db);
}

ScriptVal* BehUIHelper::GetDashboardVars()
{
    return &board_.GetVars();
}

bool BehUIHelper::PlayWidget(int widget)
{
    BehaviorServer* server = BehaviorServer::Instance();
    picker_.SetVar("widget", widget);
    TlkScriptEntry* entry = picker_.Pick(0);
    if (!entry || !server)
        return false;
    auto* behavior = new Behavior(BehaviorServer::kBehaviorActorSlots);
    behavior->SetPriority(100);
    if (!behavior->Load(*entry)) {
        delete behavior;
        return false;
    }
    behavior->SetFlag(Behavior::kWidget);
    // Flag and priority are set before this call, as the server may destroy the behaviour while
    // queuing it.
    server->AddBeh(behavior, false);
    return true;
}
