// The one client of the game's account server and map server: builds request bodies and the
// session token, sends them on its connections, takes at most one reply per poll, parses it into
// the caches that windows read and tells the listener (reply id, result). Everything here runs on
// the UI thread; the connections' own threads only touch their rings.
#pragma once

#include "net/CBusCallback.h"
#include "net/CNetManager.h"
#include "net/LearnedWord.h"
#include "net/RoleRecord.h"
#include "net/SearchCriteria.h"
#include "net/UserProfile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// What the registration window hands over; each field ends with a zero byte inside its width.
struct RegistrationData {
    char userName[20];
    char password[32];
    char fullName[20];   // program code page
    char idNumber[20];
    char email[30];
    char referrer[20];
};

// The eight colour values of a role: 24-bit RGB numbers, red in bits 16 to 23.
using RoleColours = std::array<int32_t, 8>;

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
    // Where map requests go instead of the map connection (tests read the exact bodies); the
    // tap's result is the send's result.
    using RequestTap = std::function<bool(uint16_t requestId, const std::string& body)>;
    void SetRequestTap(RequestTap tap) { requestTap_ = std::move(tap); }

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

    // Role requests. The nick is code-page text; one holding ';' is refused before sending.
    bool AdoptRole(int32_t kind, const std::string& nick, const RoleColours& colours);
    bool GetRoles();
    bool SelectRole(int32_t roleId);
    bool DelRole(int32_t roleId);
    bool ChgRoleNick(const std::string& text);
    bool GetRoleAttrib();
    bool ChangeColor(const RoleColours& colours);
    bool AllocSkillPoint(int32_t strength, int32_t agility, int32_t wisdom, int32_t fitness, int32_t charm);
    bool ResetSkillPoint();

    // Player search and travel. Names holding ';' are refused before sending.
    bool SearchUserEx(const SearchCriteria& criteria);
    bool SearchUser(const std::string& account, const std::string& userNick, const std::string& petNick);
    bool Travel(const SearchCriteria& criteria, int32_t count);

    // Learned words: SaveWord and FindLearnedWord sort the caller's id list in place.
    bool SaveWord(const std::string& word, std::vector<int32_t>& ids);
    bool GetWord(const std::vector<int32_t>& ids);
    std::string FindLearnedWord(std::vector<int32_t>& ids) const;
    int64_t FindWordIds(const std::string& word) const;
    size_t LearnedWordCount() const { return learnedWords.size(); }

    // News reaches the receiver's callback, not the listener; an upload is refused when its body
    // would not fit one frame.
    bool GetNews(void* receiver, NewsCallback callback);
    bool UploadFile(const void* data, size_t length);

    // The login credential for a login type: type 1 digests the name and password, any other
    // type sends the password's Base64.
    static std::string MakeCredential(const std::string& name, const std::string& password, int type);

    // Getters for windows.
    bool GetVerifyCode(std::string& code) const;
    bool GetProfileData(UserProfile*& profile);
    bool GetRoleList(RoleList*& roles);
    bool GetRecommandItemList() const { return false; }
    bool GetSearchResults(std::vector<std::string>& results) const;
    bool GetServerFlags(ServerFlags& flags) const;
    const std::vector<std::pair<int32_t, int32_t>>& TravelResults() const { return travelResults; }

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
    void OnGetRoles(uint16_t replyId, const std::string& body);
    void OnSelectRole(uint16_t replyId, const std::string& body);
    void OnDelRole(uint16_t replyId, const std::string& body);
    void OnGetRoleAttrib(uint16_t replyId, const std::string& body);
    void OnChangeColor(uint16_t replyId, const std::string& body);
    void OnAllocSkillPoint(uint16_t replyId, const std::string& body);
    void OnResetSkillPoint(uint16_t replyId, const std::string& body);
    void OnSearchUser(uint16_t replyId, const std::string& body);
    void OnTravel(uint16_t replyId, const std::string& body);
    void OnHeartBeat(uint16_t replyId, const std::string& body);
    void OnSaveWord(uint16_t replyId, const std::string& body);
    void OnGetWord(uint16_t replyId, const std::string& body);
    void OnNews(uint16_t replyId, const std::string& body);
    void OnUploadFile(uint16_t replyId, const std::string& body);

    // Sends a map request whose body starts with a fresh token (build gets the token). When the
    // body is refused or the send fails, the token's number is given back, so the next token
    // carries the number the server expects.
    bool SendWithToken(uint16_t requestId, const std::function<std::string(const std::string& token)>& build);
    static std::string Base64(const std::string& bytes);
    static std::string CriteriaFields(const SearchCriteria& criteria);
    // Rebuilds the role list from freshly parsed records. Records whose role id is still listed
    // stay where they are in memory (with their package, skills and ids), so the selection and
    // the pointers windows keep stay valid; the selection is cleared when its role is gone.
    void RebuildRoleList(std::vector<RoleRecord>& parsed);
    RoleRecord* FindRole(int32_t roleId);
    void ReplaceLearnedWords(std::vector<LearnedWord>& words);
    void RebuildWordIndex();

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
    std::vector<std::string> searchResults;
    std::vector<std::pair<int32_t, int32_t>> travelResults;
    UserProfile profile;
    std::set<LearnedWord, LearnedWordByKey> learnedWords;
    std::vector<const LearnedWord*> learnedWordIndex;   // ordered by word, byte-wise
    void* newsReceiver = nullptr;
    NewsCallback newsCallback = nullptr;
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
    RequestTap requestTap_;
};
