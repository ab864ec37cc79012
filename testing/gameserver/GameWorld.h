// A small game world for end-to-end tests and the demo: accounts with profiles and roles, the
// login chain with its seed, session tokens checked with their sequence numbers, and logout.
// Answers on two listeners: the account dispatcher and the map server.
#pragma once

#include "testing/gameserver/GameServer.h"
#include "testing/gameserver/WebSite.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace gameserver {

class GameWorld {
public:
    // Bounds that keep the world small whatever the clients send.
    static constexpr size_t kMaxRoles = 8;
    static constexpr size_t kMaxWords = 64;
    static constexpr size_t kMaxResults = 50;
    static constexpr size_t kMaxPackage = 64;
    static constexpr size_t kMaxPurchaseLines = 20;
    static constexpr int32_t kMaxQuantity = 99;

    struct ShopGoods {
        int32_t shop, itemId, stock, gold, badges, copper;
    };

    struct Role {
        std::vector<std::string> fields;                     // the 65 wire fields
        std::vector<std::string> package;                    // entries in wire form (6 fields each)
        std::vector<std::pair<std::string, int64_t>> words;  // Base64 of the UTF-8 word, key
    };
    // The account's mini-game round: the game (its movie's CRC) while one runs, and the last score
    // the server took.
    struct GameRound {
        bool running = false;
        uint32_t gameId = 0;
        int32_t lastScore = -1;
    };
    struct Account {
        std::string name;
        std::string password;
        std::string uid;
        std::vector<std::string> profile;  // ten UTF-8 fields
        std::vector<Role> roles;
        int32_t selected = 0;  // role id of the selected pet, 0 for none
        int32_t gold = 500, badges = 20, copper = 3000;
        int32_t playTimeMs = 0;
        int32_t heartbeats = 0;
        size_t uploadedBytes = 0;
        std::string fightOpponent;  // uid or pet role id of the open fight's opponent, empty for none
        GameRound game;
        // The selected pet's running activity (type 0: none) with the time units it has left, and
        // the fight skills each pet learned here, by role id, in wire form (GameWorldActivity.cpp).
        int32_t activityType = 0, activityId = 0, activityTimeLeft = 0;
        std::map<int32_t, std::vector<std::string>> skills;
        int32_t shortcuts[5] = {};  // the settings window's shortcut actions (GameWorldSettings.cpp)
        // The cards collected, and the crafting attempts by recipe (GameWorldCrafting.cpp).
        std::vector<int32_t> cards;
        std::map<int32_t, int32_t> craftAttempts;
    };

    explicit GameWorld(std::string tokenWord);

    // Makes the chat account of a user who has just registered, with the login secret the chat
    // server checks; false when it could not. Without one, registration makes the game account
    // only. It is called without the world's lock held.
    using ChatRegistrar = std::function<bool(const std::string& name, const std::string& secret)>;
    void SetChatRegistrar(ChatRegistrar registrar) { chatRegistrar_ = std::move(registrar); }
    // Whether the world takes the name for an account: as the registration form checks it, 4 to
    // 16 letters, digits or '_', a small letter first.
    static bool IsValidUserName(const std::string& name);
    // Whether the world takes the password for an account, at registration and in a change: the
    // rule the program's forms keep (foundation/core/PasswordRule.h).
    static bool IsValidPassword(const std::string& password);
    // The name and login secret of every account of the world, in the order they were made: the
    // chat accounts the server makes when it starts beside a chat server.
    std::vector<std::pair<std::string, std::string>> ChatLogins();
    // The login secret of a password: the Base64 text of its MD5.
    static std::string LoginSecret(const std::string& password);

    // Opens both listeners on the server.
    bool Listen(GameServer& server);

    std::shared_ptr<RequestHandler> AccountSide();
    std::shared_ptr<RequestHandler> MapSide();

    // The verification code that AskVerifyCode hands out (fixed, so tests can type it).
    static constexpr const char* kVerifyCode = "8888";
    static std::string RoleWire(int32_t roleId, int32_t petType, const std::string& utf8Name, int32_t experience);
    // The level of an experience by the sample data's "level.txt": level n starts at
    // 100 n + 20 n (n - 1) points, and below 100 the pet has level 0.
    static int32_t LevelOfExperience(int32_t experience);
    static std::vector<std::string> RoleFields(int32_t roleId, int32_t petType, const std::string& utf8Name,
                                               int32_t experience);

    // Every pet of the world with its owner and experience, for the web site's ranking page.
    std::vector<Standing> Standings();

    // A reply frame's id and body.
    struct Reply {
        uint16_t id;
        std::string body;
    };
    // The answer to one account request (its reply id is the request's plus 256).
    std::string Account_(uint16_t type, const std::string& body);
    // The replies to one map request, in the order they go out: the answer, after a reply nobody
    // asked for where an account's answers carry one.
    std::vector<Reply> Map(uint16_t type, const std::string& body);

private:
    // The count as the client keeps it: the number of its last token, and the number the replies
    // acknowledged. A token is taken when it carries the next number; every reply that goes out
    // afterwards settles it as the client does, so the count stays where the client's is: a
    // success acknowledges the number, a failure while it is open gives it back.
    struct Session {
        std::string key;
        uint32_t sequence = 0;
        uint32_t acked = 0;
        bool onMap = false;
    };
    bool CheckToken(const std::string& token, Session*& session);
    static void Settle(Session& s, const std::string& reply);
    std::string MapAnswer(uint16_t type, const std::string& body, Session*& session, std::vector<Reply>& before);
    // Registration (account request 1): the game account, then the chat account.
    std::string Register(const std::string& body);
    // The password change (account request 9): the chat account's secret, then the game
    // password. The chat tool runs without the world's lock held.
    std::string ChangePassword(const std::string& body);
    // Waits, letting go of the lock meanwhile, until no password change of the account of that
    // uid is under way. A request that meets or replaces the account's password or session comes
    // after the change: a login meets the password the change left in game and chat alike, and
    // the change's session and token count stay its own while the chat tool runs.
    void AwaitPasswordChange(std::unique_lock<std::mutex>& lock, const std::string& uid);
    // Whether a request's record has the number of fields of its request (GameWorldRecords.cpp);
    // f holds the body's fields, every empty one kept, after the Base64 of a whole body is undone.
    static bool MapRecordFits(uint16_t type, const std::vector<std::string>& f);
    static bool AccountRecordFits(uint16_t type, const std::vector<std::string>& f);
    Account* ByName(const std::string& name);
    // The account whose name is this one in any case of its letters: the chat server folds the
    // case of a name, so such names are one name, and one of them is taken when the other is.
    Account* ByNameInAnyCase(const std::string& name);
    Account* ByUid(const std::string& uid);
    // The account that has a role of that id; null when none.
    Account* ByRoleId(int32_t roleId);
    Session* CheckUser(const std::string& uid, const std::string& key);
    // Map requests after the token check; f holds the body's fields (token first).
    std::string MapRequest(Account& a, Session& s, uint16_t type, const std::vector<std::string>& f,
                           const std::string& body);
    std::string RoleRequest(Account& a, uint16_t type, const std::vector<std::string>& f, const std::string& body);
    std::string TravelRequest(Account& a, const std::vector<std::string>& f);
    std::string WordRequest(Account& a, uint16_t type, const std::vector<std::string>& f);
    std::string HeartBeat(Account& a);
    // The shops (GameWorldShop.cpp).
    void StockShops();
    ShopGoods* FindGoods(int32_t shop, int32_t itemId);
    std::string ShopList(const std::vector<std::string>& f);
    std::string Recommended();
    std::string Buy(Account& a, const std::vector<std::string>& f);
    // Fights between two users' pets (GameWorldFight.cpp), with the accounts of the fight tests.
    struct Fight {
        std::string defenderUid;
        int32_t hitPoints[2] = {100, 100};  // challenger, defender
        int32_t rounds = 0;
        // The last round the challenger reported: who acted first, how many acted, the outcome
        // ("DRAW" goes on; empty before the first round).
        bool challengerFirst = true;
        int32_t actions = 2;
        std::string outcome;
    };
    std::string FightRequest(Account& a, uint16_t type, const std::vector<std::string>& f);
    // The fight the account takes part in (by the challenger's uid); null when none.
    Fight* FightOf(Account& a, bool* challenger);
    void AddFightAccounts();
    static std::vector<std::string> FightSkills();
    // Adopting and recolouring (GameWorldPets.cpp), and the accounts of the new-pet tests.
    std::string PetRequest(Account& a, uint16_t type, const std::vector<std::string>& f);
    void AddPetAccounts();
    // The mini-games (GameWorldGames.cpp): their accounts, and the start and end of a round;
    // empty for an activity that is not a game.
    void AddGameAccounts();
    std::string GameActivity(Account& a, uint16_t type, const std::vector<std::string>& f);
    // Using items, putting clothes on and taking them off (GameWorldPackage.cpp), with its accounts.
    std::string PackageRequest(Account& a, uint16_t type, const std::vector<std::string>& f);
    void AddPackageAccounts();
    // The photo windows' accounts with their backgrounds (GameWorldPhoto.cpp).
    void AddPhotoAccounts();
    Role* FindRole(Account& a, int32_t roleId);
    // Gifts to another account's pet and sales for copper (GameWorldGifts.cpp), with their accounts.
    std::string GiftRequest(Account& a, uint16_t type, const std::vector<std::string>& f);
    void AddGiftAccounts();
    // Work, school, fight training and learning fight skills (GameWorldActivity.cpp).
    std::string ActivityRequest(Account& a, uint16_t type, const std::vector<std::string>& f);
    // A time unit passed for the account (one heartbeat): the running activity counts down and
    // the pets that are at home rest.
    static void PassTimeUnit(Account& a);
    // The session ends or starts afresh: the running activity ends unpaid, since a client that
    // logs in knows of no activity and could never end it.
    static void LeaveActivity(Account& a);
    void AddActivityAccounts();
    // The pet information window's account and its attribute points (GameWorldAttrib.cpp).
    void AddAttribAccounts();
    void AddAttribAccount(const std::string& name, int32_t roleId);
    std::string AllocSkillPoint(Role* selected, const std::vector<std::string>& f);
    // The wish pool's and the travel form's accounts (GameWorldWish.cpp).
    void AddWishAccounts();
    // The player search (GameWorldSearch.cpp): its accounts, both searches and one found line.
    void AddSearchAccounts();
    std::string PlayerSearch(uint16_t type, const std::vector<std::string>& f);
    std::string PlayerSearchLine(const Account& a, const Role& role) const;
    // The shortcut actions (GameWorldSettings.cpp), with the settings window's accounts.
    std::string SettingsRequest(Account& a, uint16_t type, const std::vector<std::string>& f);
    void AddSettingsAccounts();
    // The card album and crafting (GameWorldCrafting.cpp), with their accounts; a recipe's needs
    // are asked without a token.
    void AddCraftingAccounts();
    static std::string CombineInfo(const std::vector<std::string>& f);
    std::string CraftingRequest(Account& a, uint16_t type, const std::vector<std::string>& f);
    // A new account at the end of the list, with the next uid and its ten profile fields.
    Account& AddAccount(std::string name, std::string password, std::vector<std::string> profile);

    std::mutex mutex_;
    ChatRegistrar chatRegistrar_;
    std::set<std::string> changingPassword_;  // uids whose password change waits for the chat tool
    std::condition_variable passwordChanged_;
    std::string tokenWord_;
    int mapPort_ = 0;
    int nextUid_ = 10001;
    int nextRoleId_ = 1001;
    int nextTicket_ = 1;
    int nextEntryId_ = 8001;
    std::vector<ShopGoods> goods_;
    std::vector<std::pair<int32_t, int32_t>> recommended_;  // shop, item id
    uint32_t random_ = 0x2545F491u;
    std::vector<std::unique_ptr<Account>> accounts_;
    std::map<std::string, Session> sessions_;     // by uid
    std::map<std::string, std::string> tickets_;  // ticket -> code
    std::map<std::string, Fight> fights_;         // by the challenger's uid, one each
    uint32_t Random();
};

}  // namespace gameserver
