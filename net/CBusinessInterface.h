// The one client of the game's account server and map server: builds request bodies and the
// session token, sends them on its connections, takes at most one reply per poll, parses it into
// the caches that windows read and tells the listener (reply id, result). Everything here runs on
// the UI thread; the connections' own threads only touch their rings.
#pragma once

#include "net/CBusCallback.h"
#include "net/CNetManager.h"
#include "net/GameClientFace.h"
#include "net/LearnedWord.h"
#include "net/PkChoice.h"
#include "net/ProtocolIds.h"
#include "net/RoleRecord.h"
#include "net/SearchCriteria.h"
#include "net/TradeRecords.h"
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

struct ServerFlags {
    bool adult = true;
    int32_t playTimeMs = 0;
};

class CBusinessInterface : public GameClientFace {
public:
    // The word inside every session token; the map server checks it. A deployment setting.
    static constexpr const char* kDefaultTokenWord = "felbix";

    static CBusinessInterface* Instance();
    static void DestroyInstance();

    CBusinessInterface();
    ~CBusinessInterface() override;
    CBusinessInterface(const CBusinessInterface&) = delete;
    CBusinessInterface& operator=(const CBusinessInterface&) = delete;

    // Lifetime and connections.
    void Connect(const std::string& host, int port, const std::string& route, CBusCallback* listener);
    void Reset(int keep);
    bool Poll() override;
    // One reply as the poll hands it over, matched to the oldest unanswered map request of its
    // kind (the sequence is settled first): parsed into the caches, the listener told. Returns
    // what the poll returns for it: false when nothing listens (nothing is parsed then) and for the
    // account login's reply, whose map login is still to come.
    bool HandleReply(uint16_t replyId, const std::string& body);
    std::string MakeToken();
    static void AnsiToUtf8(const char* text, std::string& out);
    static void Utf8ToAnsi(const char* text, std::string& out);

    // Settings.
    // Who hears the replies; Connect sets it too.
    void SetListener(CBusCallback* listenerIn) { listener = listenerIn; }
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
    bool Logout() override;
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

    // Shop, market and picture book.
    bool GetShopItems(int32_t shop, int32_t a, int32_t b);
    bool GetOnSaleItems(int32_t a, int32_t b);
    bool GetSelfOnSaleItems();
    bool GetHotItems();
    bool GetRecommandItems();
    bool WithdrawItem(int32_t id);
    bool BuySellItem(int32_t id);
    bool AddIcon(int32_t iconId);
    bool GetIcons();

    // Skill, course and shortcut catalogues.
    bool GetSkills();
    bool GetLifeSkills();
    bool GetCourse();
    bool GetRoleSkills();
    bool GetShortCut();
    bool ChgShortCut(const ShortcutSettings& settings);

    // Buying, selling, giving and using items. A sale without ids sends nothing and returns false;
    // a gift without lines sends nothing and returns true; a recipient holding ';' is refused.
    bool BuyItem(const std::vector<PurchaseLine>& lines);
    bool SellItem(const std::vector<int32_t>& entryIds);
    bool PresentItem(const std::string& recipient, const std::vector<GiftLine>& lines);
    bool UseItem(int32_t entryId);

    // Timed activities, skills and quests. A quest name holding ';' is refused.
    bool LearnSkill(int32_t skillId);
    bool GetBuff();
    bool StartActivity(int32_t type, uint32_t id);
    bool EndActivity(int32_t type, uint32_t id, int32_t score);
    bool Quest(const std::string& questName, int32_t number);

    // Avatar, crafting, package and balances. An offer text holding ';' is refused.
    bool TakeAvatar(const std::vector<int32_t>& entries);
    bool Exchange(int32_t recipeId);
    bool CombineItems(int32_t key);
    bool GetPackage();
    bool Gold2Copper(int32_t amount);
    bool SendItemToMarket(const MarketOffer& offer);

    // Fights. The opponent's choice comes from a buddy: one that CheckPkChoice refuses is not
    // relayed (false, with the reason in InputError()).
    bool StartPK(int32_t opponent);
    bool EndPK(int32_t opponent);
    bool PK(bool challenger, int32_t round, const PkChoice& own, const PkChoice& opponent);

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
    bool GetRecommandItemList(std::vector<ShopItem>& items) const;
    bool GetSearchResults(std::vector<std::string>& results) const;
    bool GetShopItemList(std::vector<ShopItem>& items) const;
    bool GetIconList(std::vector<int32_t>& icons) const;
    bool GetBuyResult(std::vector<PackageItem>& bought, std::vector<std::pair<int32_t, int32_t>>& failed) const;
    bool GetExchangeResult(std::vector<PackageItem>& gained, std::vector<PackageItem>& consumed,
                           int32_t& outcome) const;
    bool GetCombineResult(std::vector<std::pair<int32_t, int32_t>>& list, int32_t& value1, int32_t& value2,
                          int32_t& value3) const;
    bool GetPKResult(int32_t& win, int32_t& outcome, int32_t& value) const;
    bool GetActivityState(int32_t& state) const;
    bool GetActivityTimeLeft(int32_t& timeLeft) const;
    bool GetGainedItems(const std::vector<int32_t>*& gained) const;
    int32_t QuestValue() const { return questValue; }
    int32_t QuestState() const { return questState; }
    const std::string& QuestText() const { return questText; }
    bool GetServerFlags(ServerFlags& flags) const;
    const std::vector<std::pair<int32_t, int32_t>>& TravelResults() const { return travelResults; }
    // The shortcut actions of the last successful reply 373 or 374 (all 0 before one).
    const ShortcutSettings& ShortcutActions() const { return shortcutActions; }

    const std::string& InputError() const { return inputError_; }
    const std::string& LoginName() const { return loginName; }
    const std::string& Uid() const { return uid; }
    uint32_t Sequence() const { return sequence; }
    uint32_t AckedSequence() const { return ackedSequence; }
    int32_t TimeUnitMinutes() const { return timeUnitMinutes; }
    int32_t MinPkLevel() const override { return minPkLevel; }
    int32_t MinTravelLevel() const override { return minTravelLevel; }

    // The shell's face (GameClientFace): the account connection, this client's deletion, and
    // facts read from the caches.
    void ConnectAccountServer(const std::string& address, int port, CBusCallback* listener) override;
    void Destroy() override { DestroyInstance(); }
    bool GetProfileTexts(std::string* birth, std::string* area, std::string* job) override;
    bool GetFacts(Facts* facts) override;
    const RoleRecord* SelectedRole() const override { return selectedRole; }
    bool CopyProfile(UserProfile* profile) override;
    std::string AccountName() const override { return loginName; }
    bool HasMapConnection() const { return mapConn != nullptr; }
    bool HasAccountConnection() const { return !accountLinks_.empty(); }

    RoleRecord* selectedRole = nullptr;
    std::string loginName;

protected:
    bool SendAccount(uint16_t requestId, const std::string& body);
    bool SendMap(uint16_t requestId, const std::string& body);
    void LogResult(const char* label, uint16_t replyId, const std::string& body);

private:
    using Handler = void (CBusinessInterface::*)(uint16_t replyId, const std::string& body);
    struct ReplyEntry {
        uint16_t replyId;
        const char* label;
        Handler handler;  // none: the listener hears (reply id, result)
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
    void OnGetShopItems(uint16_t replyId, const std::string& body);
    void OnGoodsList(uint16_t replyId, const std::string& body);
    void OnGetRecommandItems(uint16_t replyId, const std::string& body);
    void OnGetIcons(uint16_t replyId, const std::string& body);
    void OnCatalogue(uint16_t replyId, const std::string& body);
    void OnGetRoleSkills(uint16_t replyId, const std::string& body);
    void OnShortCut(uint16_t replyId, const std::string& body);
    void OnBuyItem(uint16_t replyId, const std::string& body);
    void OnSellItem(uint16_t replyId, const std::string& body);
    void OnUseItem(uint16_t replyId, const std::string& body);
    void OnLearnSkill(uint16_t replyId, const std::string& body);
    void OnGetBuff(uint16_t replyId, const std::string& body);
    void OnStartActivity(uint16_t replyId, const std::string& body);
    void OnEndActivity(uint16_t replyId, const std::string& body);
    void OnQuest(uint16_t replyId, const std::string& body);
    void OnTakeAvatar(uint16_t replyId, const std::string& body);
    void OnExchange(uint16_t replyId, const std::string& body);
    void OnCombineItems(uint16_t replyId, const std::string& body);
    void OnGetPackage(uint16_t replyId, const std::string& body);
    void OnGold2Copper(uint16_t replyId, const std::string& body);
    void OnPK(uint16_t replyId, const std::string& body);

    // Entries delivered to the selected pet: one with the entry id of a held entry adds its count
    // to it, any other is appended.
    void MergeIntoPackage(const std::vector<PackageItem>& delivered);
    // Stores the fifteen new absolute numbers (experience, the three balances, attributes 0 to
    // 10) read from position on, and records each difference in gains. The caller has checked
    // that the fields are there.
    void ApplyNewNumbers(const ReplyFieldList& fields, size_t position);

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

    // A request sent and not yet answered, with the number of the token it carries and, for a
    // map body that begins with its token, what follows the token (so that it can go again with
    // a fresh one). Its own answer settles nothing once its number is spoken for: doomed, when a
    // refusal of an earlier number took the count back behind it (the server refuses it for its
    // number); settled, when an answer nobody asked for was taken as the answer to it.
    struct SentRequest {
        uint16_t requestId = 0;
        bool hasToken = false;
        uint32_t token = 0;
        bool doomed = false;
        bool settled = false;
        bool resendable = false;
        std::string afterToken;
    };
    // The parse and the listener for one reply to `sent` (null: a reply to nothing pending).
    bool Dispatch(uint16_t replyId, const std::string& body, const SentRequest* sent);
    void Tell(int replyId, int result);
    // The sequence bookkeeping that every answer but the account login's runs, before anyone
    // hears of it. Requests can overlap (a heartbeat sent while a refused gift is still on its
    // way, or while its refusal is shown), so an answer to a request settles the number its own
    // token carried, and a request without a token has no number to settle. An answer nobody
    // asked for settles the last token made while that one is open, as the count's own rule has it.
    void Settle(const SentRequest* sent, int result);
    // Settles the numbers by the answer to one token number. A refusal takes the count back to
    // the number before it, never behind a number the server took, and dooms the open tokens
    // numbered after it.
    void SettleToken(uint32_t token, int result);
    // The open request (neither doomed nor settled) that carries this token number; null when none.
    SentRequest* FindOpenToken(uint32_t token);
    // Calls visit for every request still waiting for its answer, on both servers.
    void ForEachPending(const std::function<void(SentRequest&)>& visit);
    bool ReportFailure(const SentRequest& sent, int code);
    // The token number the next send carries (set by the senders that make a token).
    SentRequest TakeSendToken(uint16_t requestId);
    // The reply id under which the listener hears of a request.
    static int ListenerId(uint16_t requestId);
    // Input checks: false, with the reason kept, when a text holds one of the separators.
    bool RefuseSeparators(const std::string& text, const char* separators);
    std::string UserFields() const;  // uid;1;sessionKey
    void ProfileField(const UserProfile& profile, bool areaIsText, std::string& out);
    bool CheckProfile(const UserProfile& profile);
    void ReplaceConnection(std::unique_ptr<CNetManager>& conn, const char* name);
    void CloseAccountLinks();
    uint32_t Now() const;

    // One account connection per request, each waiting for its own reply, so that a request sent
    // before the previous one was answered does not drop that answer. The oldest comes first; a
    // link opened by Connect has no request (-1).
    struct AccountLink {
        std::unique_ptr<CNetManager> conn;
        int pending = -1;
        SentRequest sent;
    };
    std::deque<AccountLink> accountLinks_;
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
    std::vector<ShopItem> shopItemList;
    std::vector<ShopItem> recommendedItems;
    std::vector<int32_t> iconList;
    std::vector<PackageItem> boughtItems;
    std::vector<std::pair<int32_t, int32_t>> failedPurchases;
    std::vector<PackageItem> exchangeGained;
    std::vector<PackageItem> exchangeConsumed;
    int32_t exchangeOutcome = 0;
    std::vector<std::pair<int32_t, int32_t>> combineList;
    int32_t combineValue1 = 0;
    int32_t combineValue2 = 0;
    int32_t combineValue3 = 0;
    int32_t activityState = 0;
    int32_t activityTimeLeft = 0;
    static constexpr size_t kGainsRoom = 16;
    std::vector<int32_t> gains;  // room for kGainsRoom
    int32_t questValue = 0;
    int32_t questState = 0;
    std::string questText;
    int32_t pkWin = 0;
    int32_t pkOutcome = 0;
    int32_t pkValue = 0;
    UserProfile profile;
    ShortcutSettings shortcutActions{};
    std::set<LearnedWord, LearnedWordByKey> learnedWords;
    std::vector<const LearnedWord*> learnedWordIndex;  // ordered by word, byte-wise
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

    // Map requests sent and not yet answered, so that a connection that fails or breaks can be
    // reported to the listener instead of leaving the window waiting.
    std::deque<SentRequest> mapPending_;
    bool sendHasToken_ = false;
    uint32_t sendToken_ = 0;
    bool sendResendable_ = false;
    std::string sendAfterToken_;
    // The number of the latest token the server took (the seed after the map login).
    uint32_t acceptedSequence_ = 0;
    std::string tokenWord_ = kDefaultTokenWord;
    std::string inputError_;
    std::function<uint32_t()> tickSource_;
    RequestTap requestTap_;
};
