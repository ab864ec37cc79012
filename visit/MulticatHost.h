// What the two-pet session asks of instant messaging (the visit client and the IM manager) and of
// the shell around it. The world includes neither: whoever creates the session hands it an answer.
// Instant messaging implements it over its IM manager when it creates the session at the IM
// login; tests fake it.
#pragma once

#include <string>

struct PetInfo;

class MulticatHost {
public:
    // --- Instant messaging ---
    // Sends a program message (command such as "PK.REQ", raw body) to the IM address.
    virtual void SendBoxMsg(const std::string& address, const char* command, const std::string& body) = 0;
    // Fires an event into the visit state machine ("pk.req", "pk.over", ...).
    virtual void FireVisitEvent(const char* event) = 0;
    // The visit state machine's current state ("st_dropining", "st_pking", ...).
    virtual std::string GetVisitState() = 0;
    // The own pet's record; null when there is none.
    virtual PetInfo* GetMyInfo() = 0;
    // Refreshes the own record and tells the buddies when it changed.
    virtual void PublishMyInfo() = 0;
    // The fight-display flag the graphics server reads while it draws the pets.
    virtual void SetFightDisplay(bool on) = 0;

    // --- The shell ---
    virtual void UpdateDashboard(bool force) = 0;
    // Queues a UI command of type 1 ("pkreq", "pkchoose", "pkend") for the shell.
    virtual void QueueUICommand(const char* name) = 0;
    // Raises the UI event with the text as its argument.
    virtual void FireUIEventArgs(const char* name, const char* text) = 0;
    // While on, only events whose "evtprio" is above 99 reach the pet's board.
    virtual void SetPkEventFilter(bool on) = 0;
    // Hides the graphics server's global viewers and destroys their scenes.
    virtual void ResetGlobalViewers() = 0;

protected:
    ~MulticatHost() = default;
};
