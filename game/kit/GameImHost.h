// What the game windows ask of the current IM session: the sign-in at the pet selection, the own
// record and its publishing, the roster, the pet-record requests of the information window and
// the visit state the activities and mini-games move. GameShell::ImSession() hands one out only
// while there is a session. The program's answer forwards to the session controller
// (app/GameShellProgram); tests forward to a controller of their own (GameServerRelay.h).
#pragma once

#include <map>
#include <string>

#include "petrec/PetInfo.h"

class buddy_callback_t;
class multicat_t;

class GameImHost {
public:
    virtual ~GameImHost() = default;

    // The account and its password as typed, or a stored 16-byte digest of it (isDigest).
    virtual void SetCredentials(const std::string& userName, const std::string& password, bool isDigest) = 0;
    // Starts the sign-in for the role; the caller polls until GetConnectState leaves 19 (connecting).
    virtual bool Login(int roleId, const std::string& realm, int maxBuddyCnt) = 0;
    virtual void Poll() = 0;
    virtual int GetConnectState() const = 0;
    virtual bool IsLoggedIn() const = 0;
    // Takes the two-pet session; the visit client deletes it with itself.
    virtual void SetTwoPetSession(multicat_t* session) = 0;

    virtual PetInfo* GetMyInfo() = 0;
    virtual void PublishMyInfo() = 0;
    virtual void SetSignature(const std::string& text) = 0;
    virtual void SetPartnerJid(const std::string& jid) = 0;

    virtual const std::map<int, BuddyInfo>& GetBuddyMap() const = 0;
    virtual BuddyInfo* FindBuddy(int userId) = 0;
    virtual void RequestAddBuddy(const std::string& jid) = 0;
    virtual void AddInfoCallback(buddy_callback_t* request) = 0;
    virtual void RemoveInfoCallback(buddy_callback_t* request) = 0;
    virtual void RequestPetInfo(buddy_callback_t& request, int userId) = 0;

    // Whether the visit state is one of the names (separated by ',' or blanks).
    virtual bool IsInState(const char* names) const = 0;
    virtual void FireVisitEvent(const std::string& event) = 0;
    // The name of the activity shown with "work", "game", "train" and "learn".
    virtual void SetActivityName(const std::string& name) = 0;
};
