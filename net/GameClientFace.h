// What the shell asks of the game-server client, beyond the requests its windows make: the tick's
// poll, the account connection, the exit's logout, and facts read from the client's caches.
// CBusinessInterface implements it; tests fake it.
#pragma once

#include <cstdint>
#include <string>

class CBusCallback;
struct RoleRecord;
struct UserProfile;

class GameClientFace {
public:
    // What the client's caches say of the account.
    struct Facts {
        // The number of roles in the client's role list.
        int roleCount = 0;
        // The profile's extra text (the e-mail) and its balances.
        std::string email;
        int32_t gold = 0;
        int32_t badges = 0;
        int32_t copper = 0;
        bool adult = false;
        int32_t playTimeMs = 0;
    };

    virtual ~GameClientFace() = default;

    // Takes at most one reply (and sends the heartbeat when due); true when a reply was handled.
    virtual bool Poll() = 0;
    // Drops the client's connections and connects to the account dispatcher there.
    virtual void ConnectAccountServer(const std::string& address, int port, CBusCallback* listener) = 0;
    virtual bool Logout() = 0;
    // Deletes the process's client, closing its connections and joining their threads; the face is
    // not used afterwards.
    virtual void Destroy() = 0;
    // The server's minimum levels for travel and for fights.
    virtual int32_t MinTravelLevel() const = 0;
    virtual int32_t MinPkLevel() const = 0;
    // The profile's birth, area and job texts; false when there is no profile.
    virtual bool GetProfileTexts(std::string* birth, std::string* area, std::string* job) = 0;
    // False when the caches hold no profile, role list or server flags yet.
    virtual bool GetFacts(Facts* facts) = 0;
    // The role chosen in pet selection; null before there is one.
    virtual const RoleRecord* SelectedRole() const = 0;
    // A copy of the user's profile; false when the caches hold none.
    virtual bool CopyProfile(UserProfile* profile) = 0;
    // The account name of the last login; empty before one.
    virtual std::string AccountName() const = 0;
};
