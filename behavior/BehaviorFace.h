// What the shell asks of pet behaviour: the behaviour server it starts and ticks, its event board
// and context, the talk scripts' previews, timed news and the desktop watcher. The program's
// answer is BehaviorProgram.
#pragma once

#include <cstdint>
#include <string>

#include "behavior/board/DashBoardBase.h"

class BehControl;
class ClipBuilderHost;
struct BehaviorSurroundings;
class ScriptVal;
class ServerBase;
class TalkScriptDb;
struct TlkScriptEntry;

class BehaviorFace {
public:
    virtual ~BehaviorFace() = default;

    // The behaviour server the framework starts, owns and ticks, over the host of the pets on the
    // desktop, the drawable builder and the servers and stages it works over (all outlive it); null
    // when there is none. The desktop watcher reads its list through the live server's data manager.
    virtual ServerBase* NewServer(BehControl* host, ClipBuilderHost* builder, const BehaviorSurroundings& with) = 0;
    // On the live server: the talk script that previews use, the talk-script executor (the board
    // owns it; deleted when there is no server), and a compiled script run from an entry.
    virtual void SetPreviewFile(const char* file) = 0;
    virtual void AddTalkExecutor(DashBoardBase::Executor* executor) = 0;
    virtual bool RunScriptFile(const char* file, const char* entry) = 0;

    // Offers the event to the event board: true when it took it (and owns it now).
    virtual bool AddDashboardEvent(ScriptVal* event) = 0;
    // A variable of the behaviour context; false when it does not exist.
    virtual bool ReadContextInt(const char* name, int* value) = 0;
    // Evaluates a skill-event condition in the skill-event context; false when it does not parse.
    virtual bool EvaluateCondition(const std::string& condition, int* result) = 0;
    // The behaviour server's dashboard record; null when there is none (nothing is pushed).
    virtual ScriptVal* DashboardRecord() = 0;
    // The own pet says the text in a speech bubble: the board's text value "message", then the
    // pet message widget (100); whether its script was queued.
    virtual bool ShowPetMessage(const char* text) = 0;
    // Clears the graphics row of the actor and drops its queued behaviours (nothing without a
    // server).
    virtual void RemoveActor(int actor) = 0;
    // The talk scripts of the live server's host; null without a server.
    virtual TalkScriptDb* HostTalkDb() = 0;
    // Compiles the entry into a behaviour of that priority and queues it (the server may destroy it
    // while queuing it); its display name is told first. False without a server or when it does
    // not compile.
    virtual bool PlayScriptEntry(const TlkScriptEntry& entry, int priority, std::string* displayName) = 0;
    // The fight's score widget with the board's texts "uipkres" and "actresult" (nothing without
    // a server).
    virtual void ShowPkScore(const std::string& result, const std::string& text) = 0;
    // A score widget of an activity with the board's text "actresult" (nothing without a server).
    virtual void ShowActivityGains(int widget, const std::string& text) = 0;
    // Whether a behaviour server runs and takes behaviours.
    virtual bool ServerRuns() = 0;
    // The event board's filter: the board owns it from then on (null removes the one it has);
    // without a server it is deleted.
    virtual void SetEventFilter(DashBoardBase::EventFilter* filter) = 0;
    // Tells the live server's host that the IM presence changed (nothing without a server).
    virtual void PresenceChanged(int oldState, int newState, int message) = 0;
    // Closes every global viewer of the live server's graphics stage (nothing without one).
    virtual void CloseGlobalViewers() = 0;

    // Timed news.
    virtual void NewsTick() = 0;
    virtual bool RequestNews() = 0;

    // The desktop watcher: made once, its check (it limits itself to once per 2 seconds) and its
    // recycle-bin value.
    virtual void LoadDesktopWatcher() = 0;
    virtual void DeleteDesktopWatcher() = 0;
    virtual void TickDesktopWatcher() = 0;
    virtual uint32_t RecycleBinValue() = 0;
};
