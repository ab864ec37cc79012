// What the host of the pets on the desktop (MBehControl) asks of the shell, instant messaging and
// the graphics server. The world includes none of them: the shell installs its answer while the
// framework runs; without one the host behaves as before start-up (no dashboard, no commands, no
// partner).
#pragma once

#include <string>

class MBehControlHost {
public:
    // The framework has started every server.
    virtual bool IsFrameworkInitialized() = 0;
    virtual void UpdateDashboard(bool force) = 0;
    // Raises the UI event of that name.
    virtual void FireUIEvent(const char* name) = 0;
    // Dispatches a channel command (type 4) of that name at once.
    virtual void DispatchChannelCommand(const char* name) = 0;
    // Refreshes the own pet record and tells the buddies when it changed.
    virtual void PublishMyInfo() = 0;
    // Whether a roster buddy has that user id.
    virtual bool IsRosterBuddy(int userId) = 0;
    // Operation 0 puts the user id on the IM hub's online watch list, 1 takes it off.
    virtual void WatchBuddy(int userId, int operation) = 0;
    // The IM address of the current visit partner; empty when there is none.
    virtual std::string VisitPartnerAddress() = 0;
    // Hides every viewer of the graphics row except its main one.
    virtual void HideRowExtras(int row) = 0;

protected:
    ~MBehControlHost() = default;
};
