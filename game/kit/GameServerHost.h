// What the game windows ask of the game server's client: the requests they send and the caches
// they read the replies from (each request returns the result of its send; one refused before
// sending leaves its reason in InputError()). The replies themselves reach the windows as
// OnProtocol(reply id, result) through the program's reply fan-out. The program's answer forwards
// to the process's client (app/GameShellProgram); tests forward to a client of their own
// (GameServerRelay.h).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "net/RoleRecord.h"
#include "net/SearchCriteria.h"
#include "net/TradeRecords.h"
#include "net/UserProfile.h"

class GameServerHost {
public:
    virtual ~GameServerHost() = default;

    // The account: the login chain, registration, profile, password and verification code.
    virtual bool Login(const std::string& name, const std::string& password, const std::string& clientString,
                       int type) = 0;
    virtual bool Logout() = 0;
    virtual bool RegUser(const std::string& typedCode, const RegistrationData& data) = 0;
    virtual bool RegUserInfo(const UserProfile& profile) = 0;
    virtual bool ChangeProfile(const UserProfile& profile) = 0;
    virtual bool AskVerifyCode() = 0;
    virtual bool CheckAccount(const std::string& name) = 0;
    virtual bool GetProfile() = 0;
    virtual bool ChangePwd(const std::string& oldPassword, const std::string& newPassword) = 0;
    virtual bool GetPassword(const std::string& name, const std::string& typedCode) = 0;
    virtual bool ChgShortCut(const ShortcutSettings& settings) = 0;

    // Takes at most one reply off the connections (and sends the heartbeat when due); true when
    // one was handled.
    virtual bool Poll() = 0;

    // Roles: the role list, adoption, selection, colours and attribute points.
    virtual bool GetRoles() = 0;
    virtual bool AdoptRole(int32_t kind, const std::string& nick, const RoleColours& colours) = 0;
    virtual bool SelectRole(int32_t roleId) = 0;
    virtual bool ChangeColor(const RoleColours& colours) = 0;
    virtual bool AllocSkillPoint(int32_t strength, int32_t agility, int32_t wisdom, int32_t fitness, int32_t charm) = 0;
    virtual bool ResetSkillPoint() = 0;

    // Shop, picture book, items and the package.
    virtual bool GetShopItems(int32_t shop, int32_t a, int32_t b) = 0;
    virtual bool GetRecommandItems() = 0;
    virtual bool GetIcons() = 0;
    virtual bool BuyItem(const std::vector<PurchaseLine>& lines) = 0;
    virtual bool SellItem(const std::vector<int32_t>& entryIds) = 0;
    virtual bool PresentItem(const std::string& recipient, const std::vector<GiftLine>& lines) = 0;
    virtual bool UseItem(int32_t entryId) = 0;
    virtual bool TakeAvatar(const std::vector<int32_t>& entries) = 0;
    virtual bool Exchange(int32_t recipeId) = 0;
    virtual bool CombineItems(int32_t key) = 0;
    virtual bool GetPackage() = 0;

    // Timed activities and skills.
    virtual bool LearnSkill(int32_t skillId) = 0;
    virtual bool StartActivity(int32_t type, uint32_t id) = 0;
    virtual bool EndActivity(int32_t type, uint32_t id, int32_t score) = 0;

    // Player search and travel.
    virtual bool SearchUserEx(const SearchCriteria& criteria) = 0;
    virtual bool SearchUser(const std::string& account, const std::string& userNick, const std::string& petNick) = 0;
    virtual bool Travel(const SearchCriteria& criteria, int32_t count) = 0;

    // The caches of the replies.
    virtual bool GetVerifyCode(std::string& code) const = 0;
    virtual bool GetProfileData(UserProfile*& profile) = 0;
    virtual bool GetRoleList(RoleList*& roles) = 0;
    virtual bool GetRecommandItemList(std::vector<ShopItem>& items) const = 0;
    virtual bool GetSearchResults(std::vector<std::string>& results) const = 0;
    virtual bool GetShopItemList(std::vector<ShopItem>& items) const = 0;
    virtual bool GetIconList(std::vector<int32_t>& icons) const = 0;
    virtual bool GetBuyResult(std::vector<PackageItem>& bought,
                              std::vector<std::pair<int32_t, int32_t>>& failed) const = 0;
    virtual bool GetExchangeResult(std::vector<PackageItem>& gained, std::vector<PackageItem>& consumed,
                                   int32_t& outcome) const = 0;
    virtual bool GetCombineResult(std::vector<std::pair<int32_t, int32_t>>& list, int32_t& value1, int32_t& value2,
                                  int32_t& value3) const = 0;
    virtual bool GetActivityState(int32_t& state) const = 0;
    virtual bool GetActivityTimeLeft(int32_t& timeLeft) const = 0;
    virtual bool GetGainedItems(const std::vector<int32_t>*& gained) const = 0;
    virtual const std::vector<std::pair<int32_t, int32_t>>& TravelResults() const = 0;
    virtual const std::string& InputError() const = 0;
    virtual const std::string& LoginName() const = 0;
    virtual int32_t TimeUnitMinutes() const = 0;
    virtual int32_t MinTravelLevel() const = 0;
    // The role chosen at the pet selection, in the role list; null before one.
    virtual RoleRecord* SelectedRole() = 0;
};

// Why a request went out nowhere: the client's reason for refusing it before sending, or the
// lost connection when it gave none.
inline std::string WhyNotSent(const GameServerHost& client)
{
    return client.InputError().empty() ? "网络连接已断开，请稍后再试" : client.InputError();
}
