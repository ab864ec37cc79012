/*
 * Builds script events and hands them to the behaviour dashboard, and reads two user settings from
 * the behaviour context. Events and settings both need the running framework: without it an event
 * is deleted and a setting falls back to its default.
 */
#include "app/UIHelper.h"

#include <vector>

#include "app/Neighbours.h"
#include "behavior/BehaviorFace.h"
#include "world/WorldFace.h"
#include "app/DesktopFace.h"
#include "foundation/script/ScriptVal.h"
#include "foundation/core/TextSplit.h"

namespace {

constexpr int kDefaultHotkey = 81;  // Q

bool FrameworkRunning()
{
    return Neighbours::Desktop().FrameworkRunning();
}

// A context variable, only while the framework (and with it the behaviour context) runs.
bool ContextInt(const char* name, int* value)
{
    // The order matters: the behaviour context is asked only after the framework is known to run.
    return FrameworkRunning() && Neighbours::Behavior().ReadContextInt(name, value);
}

}  // namespace

void UIHelper::PostEvent(ScriptVal* event)
{
    if (event == nullptr)
        return;
    // On success the dashboard owns the event, so it must not be touched or deleted after this.
    if (FrameworkRunning() && Neighbours::Behavior().AddDashboardEvent(event))
        return;
    delete event;
}

ScriptVal* UIHelper::MakeEvent(const std::string& name, int priority, int addType, const std::string& arguments)
{
    std::vector<std::string> pieces;
    SplitString(pieces, arguments, " ", true);
    auto* event = new ScriptVal();
    event->SetString("evtstring", name.c_str());
    event->SetInt("evtprio", priority);
    event->SetInt("evtaddtype", addType);
    int count = 0;
    for (const std::string& piece : pieces) {
        // Empty pieces take no number, so the attributes stay gapless: "a", "" and "b" give
        // attrib0 "a", attrib1 "b" and counter 2.
        if (piece.empty())
            continue;
        event->SetString(("attrib" + std::to_string(count)).c_str(), piece.c_str());
        ++count;
    }
    event->SetInt("counter", count);
    return event;
}

void UIHelper::FireEvent(const char* name)
{
    WorldFace::EventDef row;
    // The posted name, priority and add type come from the table's row, not from the caller.
    if (name != nullptr && Neighbours::World().FindEventDef(name, &row))
        PostEvent(MakeEvent(row.name, row.priority, row.addType, std::string()));
}

void UIHelper::FireEventArgs(const char* name, const char* arguments)
{
    WorldFace::EventDef row;
    // The row is reset after a failed search, so the event carries plain defaults and its
    // arguments still go out.
    if (name == nullptr || !Neighbours::World().FindEventDef(name, &row))
        row = WorldFace::EventDef();
    PostEvent(MakeEvent(row.name, row.priority, row.addType, arguments != nullptr ? arguments : ""));
}

bool UIHelper::GetTaskIcon()
{
    int value = 0;
    return ContextInt("taskicon", &value) && value != 0;
}

int UIHelper::GetHotkeyKey()
{
    int key = 0;
    // A stored 0 is returned as it is; only a failed read gives the default.
    return ContextInt("hotkey", &key) ? key : kDefaultHotkey;
}
