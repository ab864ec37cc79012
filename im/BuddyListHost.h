// What the buddy list window reads and asks: the roster and the own record of the IM session,
// the own nick and account as the game-server client holds them, the command queue and the level
// table the rows show their buddies' levels by. The
// program's source (BuddyListProgram) reads the process's IM session.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "foundation/core/WindowTypes.h"
#include "petrec/PetInfo.h"

class PetLevelTable;
class roster_handler_t;

class BuddyListHost {
public:
    virtual ~BuddyListHost() = default;
    virtual const std::map<int, BuddyInfo>& GetBuddyMap() = 0;
    // The roster record of that id; null when the buddy is not in the roster.
    virtual const BuddyInfo* FindBuddy(int userId) = 0;
    virtual const PetInfo* GetMyInfo() = 0;
    virtual std::string OwnNick() = 0;
    virtual std::string OwnAccount() = 0;
    virtual void SetRosterHandler(roster_handler_t* handler) = 0;
    // Queues the command (type, parameter 10 = user id) for the next tick.
    virtual void QueueCommand(const std::string& name, int type, int userId) = 0;
    // The bare addresses whose buddy request waits for the user's answer; the answer.
    virtual std::vector<std::string> PendingBuddyRequests() = 0;
    virtual void AnswerBuddyRequest(const std::string& jid, bool accept) = 0;
    // Asks the user, modally over the window, whether that address may become a buddy.
    virtual bool AskBuddyRequest(HWND owner, const std::string& jid) = 0;
    virtual const PetLevelTable& Levels() = 0;
};
