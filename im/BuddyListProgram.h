// The buddy list's source in the program: an IM session controller (the process's one unless
// given), the given game-server client's profile and login name, and the command dispatcher of
// the page behaviours' host.
#pragma once

#include "im/BuddyListHost.h"

class GameClientFace;
class im_manager_t;

class BuddyListProgram : public BuddyListHost {
public:
    explicit BuddyListProgram(GameClientFace& client, im_manager_t* session = nullptr)
        : client_(client), session_(session)
    {
    }

    const std::map<int, BuddyInfo>& GetBuddyMap() override;
    const BuddyInfo* FindBuddy(int userId) override;
    const PetInfo* GetMyInfo() override;
    std::string OwnNick() override;
    std::string OwnAccount() override;
    void SetRosterHandler(roster_handler_t* handler) override;
    void QueueCommand(const std::string& name, int type, int userId) override;
    std::vector<std::string> PendingBuddyRequests() override;
    void AnswerBuddyRequest(const std::string& jid, bool accept) override;
    // The program's yes/no box.
    bool AskBuddyRequest(HWND owner, const std::string& jid) override;
    // The session's; without a session every pet is level 0.
    const PetLevelTable& Levels() override;

private:
    im_manager_t* Session() const;

    GameClientFace& client_;
    im_manager_t* session_;
};
