// Answers of the game windows' faces that forward every call to a client and a session
// controller of the caller's choosing: the program's (app/GameShellProgram) and a test's own.
// Client and Session are the game server's client and the IM session controller; this folder
// names neither.
#pragma once

#include "game/kit/GameImHost.h"
#include "game/kit/GameServerHost.h"

// Forwards to the client Target() returns at the time of each call.
template <class Client>
class GameServerRelay : public GameServerHost {
public:
    // The calls match Client by name when the template is built, so Client need not derive from
    // GameServerHost. The relay keeps nothing: arguments go on as they came and the client's
    // result comes back unchanged, so a refused request is false here too, with its reason in
    // InputError().
    bool Login(const std::string& name, const std::string& password, const std::string& clientString, int type) override
    {
        return Target().Login(name, password, clientString, type);
    }
    bool Logout() override { return Target().Logout(); }
    bool RegUser(const std::string& typedCode, const RegistrationData& data) override
    {
        return Target().RegUser(typedCode, data);
    }
    bool RegUserInfo(const UserProfile& profile) override { return Target().RegUserInfo(profile); }
    bool ChangeProfile(const UserProfile& profile) override { return Target().ChangeProfile(profile); }
    bool AskVerifyCode() override { return Target().AskVerifyCode(); }
    bool CheckAccount(const std::string& name) override { return Target().CheckAccount(name); }
    bool GetProfile() override { return Target().GetProfile(); }
    bool ChangePwd(const std::string& oldPassword, const std::string& newPassword) override
    {
        return Target().ChangePwd(oldPassword, newPassword);
    }
    bool GetPassword(const std::string& name, const std::string& typedCode) override
    {
        return Target().GetPassword(name, typedCode);
    }
    bool ChgShortCut(const ShortcutSettings& settings) override { return Target().ChgShortCut(settings); }
    // One poll for each call, with no loop here: as a poll handles at most one reply, three
    // waiting replies need three calls.
    bool Poll() override { return Target().Poll(); }
    bool GetRoles() override { return Target().GetRoles(); }
    bool AdoptRole(int32_t kind, const std::string& nick, const RoleColours& colours) override
    {
        return Target().AdoptRole(kind, nick, colours);
    }
    bool SelectRole(int32_t roleId) override { return Target().SelectRole(roleId); }
    bool ChangeColor(const RoleColours& colours) override { return Target().ChangeColor(colours); }
    // Five numbers of one type: a swapped pair would still compile, so the order must stay that of
    // the host. (3, 0, 1, 0, 0) means strength 3 and wisdom 1.
    bool AllocSkillPoint(int32_t strength, int32_t agility, int32_t wisdom, int32_t fitness, int32_t charm) override
    {
        return Target().AllocSkillPoint(strength, agility, wisdom, fitness, charm);
    }
    bool ResetSkillPoint() override { return Target().ResetSkillPoint(); }
    bool GetShopItems(int32_t shop, int32_t a, int32_t b) override { return Target().GetShopItems(shop, a, b); }
    bool GetRecommandItems() override { return Target().GetRecommandItems(); }
    bool GetIcons() override { return Target().GetIcons(); }
    bool BuyItem(const std::vector<PurchaseLine>& lines) override { return Target().BuyItem(lines); }
    bool SellItem(const std::vector<int32_t>& entryIds) override { return Target().SellItem(entryIds); }
    bool PresentItem(const std::string& recipient, const std::vector<GiftLine>& lines) override
    {
        return Target().PresentItem(recipient, lines);
    }
    bool UseItem(int32_t entryId) override { return Target().UseItem(entryId); }
    bool TakeAvatar(const std::vector<int32_t>& entries) override { return Target().TakeAvatar(entries); }
    bool Exchange(int32_t recipeId) override { return Target().Exchange(recipeId); }
    bool CombineItems(int32_t key) override { return Target().CombineItems(key); }
    bool GetPackage() override { return Target().GetPackage(); }
    bool LearnSkill(int32_t skillId) override { return Target().LearnSkill(skillId); }
    bool StartActivity(int32_t type, uint32_t id) override { return Target().StartActivity(type, id); }
    bool EndActivity(int32_t type, uint32_t id, int32_t score) override
    {
        return Target().EndActivity(type, id, score);
    }
    bool SearchUserEx(const SearchCriteria& criteria) override { return Target().SearchUserEx(criteria); }
    // Three strings told apart by position alone: account, user nick, pet nick.
    bool SearchUser(const std::string& account, const std::string& userNick, const std::string& petNick) override
    {
        return Target().SearchUser(account, userNick, petNick);
    }
    bool Travel(const SearchCriteria& criteria, int32_t count) override { return Target().Travel(criteria, count); }
    bool GetVerifyCode(std::string& code) const override { return Target().GetVerifyCode(code); }
    // The pointer goes by reference, so the client sets the caller's own pointer; the relay
    // neither copies nor owns the profile. GetRoleList works the same way.
    bool GetProfileData(UserProfile*& profile) override { return Target().GetProfileData(profile); }
    bool GetRoleList(RoleList*& roles) override { return Target().GetRoleList(roles); }
    // The client works directly on the caller's vector; what it does with the old contents, or on
    // a false result, holds here too.
    bool GetRecommandItemList(std::vector<ShopItem>& items) const override
    {
        return Target().GetRecommandItemList(items);
    }
    bool GetSearchResults(std::vector<std::string>& results) const override
    {
        return Target().GetSearchResults(results);
    }
    bool GetShopItemList(std::vector<ShopItem>& items) const override { return Target().GetShopItemList(items); }
    bool GetIconList(std::vector<int32_t>& icons) const override { return Target().GetIconList(icons); }
    bool GetBuyResult(std::vector<PackageItem>& bought, std::vector<std::pair<int32_t, int32_t>>& failed) const override
    {
        return Target().GetBuyResult(bought, failed);
    }
    // gained and consumed have the same type, so only their order keeps the two lists apart.
    bool GetExchangeResult(std::vector<PackageItem>& gained, std::vector<PackageItem>& consumed,
                           int32_t& outcome) const override
    {
        return Target().GetExchangeResult(gained, consumed, outcome);
    }
    bool GetCombineResult(std::vector<std::pair<int32_t, int32_t>>& list, int32_t& value1, int32_t& value2,
                          int32_t& value3) const override
    {
        return Target().GetCombineResult(list, value1, value2, value3);
    }
    bool GetActivityState(int32_t& state) const override { return Target().GetActivityState(state); }
    bool GetActivityTimeLeft(int32_t& timeLeft) const override { return Target().GetActivityTimeLeft(timeLeft); }
    bool GetGainedItems(const std::vector<int32_t>*& gained) const override { return Target().GetGainedItems(gained); }
    const std::vector<std::pair<int32_t, int32_t>>& TravelResults() const override { return Target().TravelResults(); }
    // The client must return a reference to a string it keeps: returned by value, the text would
    // be gone before the caller reads it. WhyNotSent calls this twice, and so resolves Target()
    // twice.
    const std::string& InputError() const override { return Target().InputError(); }
    const std::string& LoginName() const override { return Target().LoginName(); }
    int32_t TimeUnitMinutes() const override { return Target().TimeUnitMinutes(); }
    int32_t MinTravelLevel() const override { return Target().MinTravelLevel(); }
    // Reads a data member where the other methods here make a call, so Client needs an accessible
    // selectedRole that converts to RoleRecord*. It is read afresh each time, and a null goes
    // through as it is.
    RoleRecord* SelectedRole() override { return Target().selectedRole; }

protected:
    // Const, yet it gives a Client that can be changed: the const getters and the requests share
    // it. A reference cannot say that there is no client, and the methods above do not check, so
    // an override must have one ready at each call.
    virtual Client& Target() const = 0;
};

// Forwards to the session Target() returns; handed out only while there is one.
template <class Session>
class GameImRelay : public GameImHost {
public:
    void SetCredentials(const std::string& userName, const std::string& password, bool isDigest) override
    {
        Target().SetCredentials(userName, password, isDigest);
    }
    // Only starts the sign-in: the caller goes on with Poll() and GetConnectState(), each through
    // its own Target() call, so the session must stay the same until the state leaves 19.
    bool Login(int roleId, const std::string& realm, int maxBuddyCnt) override
    {
        return Target().Login(roleId, realm, maxBuddyCnt);
    }
    void Poll() override { Target().Poll(); }
    int GetConnectState() const override { return Target().GetConnectState(); }
    bool IsLoggedIn() const override { return Target().IsLoggedIn(); }
    // The bare pointer goes through; the relay neither keeps nor deletes it.
    void SetTwoPetSession(multicat_t* session) override { Target().SetTwoPetSession(session); }
    // The relay publishes nothing by itself: a caller that changes the record through this pointer
    // follows with PublishMyInfo().
    PetInfo* GetMyInfo() override { return Target().GetMyInfo(); }
    void PublishMyInfo() override { Target().PublishMyInfo(); }
    void SetSignature(const std::string& text) override { Target().SetSignature(text); }
    void SetPartnerJid(const std::string& jid) override { Target().SetPartnerJid(jid); }
    // No copy is made here, so the reference must not be used once the session that gave it is
    // gone.
    const std::map<int, BuddyInfo>& GetBuddyMap() const override { return Target().GetBuddyMap(); }
    BuddyInfo* FindBuddy(int userId) override { return Target().FindBuddy(userId); }
    void RequestAddBuddy(const std::string& jid) override { Target().RequestAddBuddy(jid); }
    void AddInfoCallback(buddy_callback_t* request) override { Target().AddInfoCallback(request); }
    // Goes to the session current at this moment, which must be the one that took the same pointer
    // in AddInfoCallback.
    void RemoveInfoCallback(buddy_callback_t* request) override { Target().RemoveInfoCallback(request); }
    void RequestPetInfo(buddy_callback_t& request, int userId) override { Target().RequestPetInfo(request, userId); }
    // The list goes on unsplit: for "game,work" the session does the splitting, and one matching
    // name is enough.
    bool IsInState(const char* names) const override { return Target().IsInState(names); }
    void FireVisitEvent(const std::string& event) override { Target().FireVisitEvent(event); }
    void SetActivityName(const std::string& name) override { Target().SetActivityName(name); }

protected:
    // A reference has no null to stand for "no session", so callers test GameShell::ImSession()
    // for null before they use the relay, and again after the session may have been replaced.
    virtual Session& Target() const = 0;
};
