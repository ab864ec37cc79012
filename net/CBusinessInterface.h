// The one client of the game's account server and map server: builds request bodies and the
// session token, sends them on its connections, takes at most one reply per poll, parses it into
// the caches that windows read and tells the listener (reply id, result). Everything here runs on
// the UI thread; the connections' own threads only touch their rings.
#pragma once

#include "net/CBusCallback.h"
#include "net/CNetManager.h"
#include "net/RoleRecord.h"
#include "net/UserProfile.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

// What the registration window hands over; each field ends with a zero byte inside its width.
struct RegistrationData {
    char userName[20];
    char password[32];
    char fullName[20];   // program code page
    char idNumber[20];
    char email[30];
    char referrer[20];
};

struct ServerFlags {
    bool adult = true;
    int32_t playTimeMs = 0;
};

class CBusinessInterface {
public:
    // The word inside every session token; the map server checks it. A deployment setting.
    static constexpr const char* kDefaultTokenWord = "felbix";

    static CBusinessInterface* Instance();
    static void DestroyInstance();

    CBusinessInterface();
    virtual ~CBusinessInterface();
    CBusinessInterface(const CBusinessInterface&) = delete;
    CBusinessInterface& operator=(const CBusinessInterface&) = delete;

    // Lifetime and connections.
    void Connect(const std::string& host, int port, const std::string& route, CBusCallback* listener);
    void Reset(int keep);
    bool Poll();
    std::string MakeToken();
    static void AnsiToUtf8(const char* text, std::string& out);
    static void Utf8ToAnsi(const char* text, std::string& out);

    // Settings.
    void SetTokenWord(const std::string& word) { tokenWord_ = word; }
    // The clock of the heartbeat (milliseconds, wrapping at 32 bits); tests drive their own.
    void SetTickSource(std::function<uint32_t()> source) { tickSource_ = std::move(source); }

    // Account server requests and the login chain. Each returns the result of its send; a
    // request refused before sending (input that would break the body) returns false and leaves
    // its reason in InputError().
    bool Login(const std::string& name, const std::string& password, const std::string& clientString, int type);
    bool RegUser(const std::string& typedCode, const RegistrationData& data);
    bool RegUserInfo(const UserProfile& profile);
    bool ChangeProfile(const UserProfile& profile);
    bool AskVerifyCode();
    bool CheckAccount(const std::string& name);
    bool GetProfile();
    bool ChangePwd(const std::string& oldPassword, const std::string& newPassword);
    bool GetPassword(const std::string& name, const std::string& typedCode);
    bool Logout();
    bool HeartBeat();

    // The login credential for a login type: type 1 digests the name and password, any other
    // type sends the password's Base64.
    static std::string MakeCredential(const std::string& name, const std::string& password, int type);

    // Getters for windows.
    bool GetVerifyCode(std::string& code) const;
    bool GetProfileData(UserProfile*& profile);
    bool GetRoleList(RoleList*& roles);
    bool GetRecommandItemList() const { return false; }
    bool GetServerFlags(ServerFlags& flags) const;

    const std::string& InputError() const { return inputError_; }
    const std::string& LoginName() const { return loginName; }
    const std::string& Uid() const { return uid; }
    uint32_t Sequence() const { return sequence; }
    uint32_t AckedSequence() const { return ackedSequence; }
    int32_t TimeUnitMinutes() const { return timeUnitMinutes; }
    int32_t MinPkLevel() const { return minPkLevel; }
    int32_t MinTravelLevel() const { return minTravelLevel; }
    bool HasMapConnection() const { return mapConn != nullptr; }
    bool HasAccountConnection() const { return accountConn != nullptr; }

    RoleRecord* selectedRole = nullptr;
    std::string loginName;

    // Reply ids that the dispatch table knows, and the log label of each (nullptr otherwise).
    static const char* ReplyLabel(uint16_t replyId);

protected:
    bool SendAccount(uint16_t requestId, const std::string& body);
    bool SendMap(uint16_t requestId, const std::string& body);
    bool Dispatch(uint16_t replyId, const std::string& body);
    void LogResult(const char* label, uint16_t replyId, const std::string& body);

private:
    using Handler = void (CBusinessInterface::*)(uint16_t replyId, const std::string& body);
    struct ReplyEntry {
        uint16_t replyId;
        const char* label;
        Handler handler;   // none: the listener hears (reply id, result)
    };
    static const ReplyEntry* FindReply(uint16_t replyId);

    // Reply handlers.
    void OnLogin(uint16_t replyId, const std::string& body);
    void OnLoginMapServer(uint16_t replyId, const std::string& body);
    void OnLogoutMapServer(uint16_t replyId, const std::string& body);
    void OnRegUser(uint16_t replyId, const std::string& body);
    void OnAskVerifyCode(uint16_t replyId, const std::string& body);
    void OnGetProfile(uint16_t replyId, const std::string& body);
    void OnResultOnly(uint16_t replyId, const std::string& body);

    void Tell(int replyId, int result);
    void SettleSequence(int result);
    bool ReportFailure(uint16_t requestId, int code);
    // The reply id under which the listener hears of a request.
    static int ListenerId(uint16_t requestId);
    // Input checks: false, with the reason kept, when a text holds one of the separators.
    bool RefuseSeparators(const std::string& text, const char* separators);
    std::string UserFields() const;   // uid;1;sessionKey
    void ProfileField(const UserProfile& profile, bool areaIsText, std::string& out);
    bool CheckProfile(const UserProfile& profile);
    void ReplaceConnection(std::unique_ptr<CNetManager>& conn, const char* name);
    uint32_t Now() const;

    std::unique_ptr<CNetManager> accountConn;
    std::unique_ptr<CNetManager> mapConn;
    CBusCallback* listener = nullptr;
    std::string sessionKey;
    std::string uid;
    uint32_t sequence = 0;
    uint32_t ackedSequence = 0;
    std::string verifyTicket;
    std::string verifyCode;
    RoleList roleList;
    UserProfile profile;
    int32_t minPkLevel = 0;
    int32_t minTravelLevel = 0;
    int32_t timeUnitMinutes = -1;
    uint32_t lastHeartbeatTick = 0;
    bool adult = true;
    int32_t playTimeMs = 0;
    std::string accountHost;
    int32_t accountPort = 0;
    std::string accountRoute;

    // Requests sent and not yet answered, so that a connection that fails or breaks can be
    // reported to the listener instead of leaving the window waiting.
    int accountPending_ = -1;
    std::deque<uint16_t> mapPending_;
    std::string tokenWord_ = kDefaultTokenWord;
    std::string inputError_;
    std::function<uint32_t()> tickSource_;
};
