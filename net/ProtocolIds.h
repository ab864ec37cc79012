// The game servers' request and reply ids: the 16-bit type of a request frame and of a reply frame
// (see net/NetFrame.h). Each request is named after the CBusinessInterface request that sends it
// (kReqBuyItem is sent by BuyItem); its reply has the same name with kRep (kRepBuyItem).
//
// A reply id is its request id plus 256 (kReplyOffset): request 82 BuyItem is answered by reply
// 338, request 6 CheckAccount by reply 262. Every reply the client knows answers a request of its
// own that way; none comes unasked. Ids 0 to 10 go to the account server, 80 and up to the map
// server; the ids between the named ones (8, 113, 120, 133, 134) are sent by no request.
//
// The listener (CBusCallback::OnProtocol) hears the reply id, except for three replies that are
// reported under another one: kRepLoginMapServer under kRepLogin (the map login completes the
// account login), kRepLogoutMapServer under kRepLogout (the map logout goes on to the account
// logout, whose reply the listener hears) and kRepGetLifeSkills under kRepGetSkills. A request that
// fails on its connection is reported the same way (CBusinessInterface::ListenerId).
//
// Windows-free: the program, the native tests and the loopback game server share it.
#pragma once

#include <cstdint>

constexpr uint16_t kReplyOffset = 256;

// The reply id that answers a request id.
constexpr uint16_t ReplyIdOf(uint16_t requestId)
{
    return static_cast<uint16_t>(requestId + kReplyOffset);
}

enum ProtocolId : uint16_t {
    // Account server.
    kReqLogin = 0,
    kReqRegUser = 1,
    kReqLogout = 2,  // the account logout, sent after the map logout succeeded
    kReqRegUserInfo = 3,
    kReqChangeProfile = 4,
    kReqAskVerifyCode = 5,
    kReqCheckAccount = 6,
    kReqGetProfile = 7,
    kReqChangePwd = 9,
    kReqGetPassword = 10,

    // Map server.
    kReqLoginMapServer = 80,   // sent by the client itself after a successful login
    kReqLogoutMapServer = 81,  // sent by Logout
    kReqBuyItem = 82,
    kReqPresentItem = 83,
    kReqUseItem = 84,
    kReqSendItemToMarket = 85,
    kReqWithdrawItem = 86,
    kReqBuySellItem = 87,
    kReqAddIcon = 88,
    kReqGetIcons = 89,
    kReqLearnSkill = 90,
    kReqStartActivity = 91,
    kReqEndActivity = 92,
    kReqExchange = 93,
    kReqTakeAvatar = 94,
    kReqStartPK = 95,
    kReqEndPK = 96,
    kReqPK = 97,
    kReqTravel = 98,
    kReqSearchUserEx = 99,
    kReqSearchUser = 100,
    kReqAdoptRole = 101,
    kReqGetRoles = 102,
    kReqSelectRole = 103,
    kReqGetRoleAttrib = 104,
    kReqChgRoleNick = 105,
    kReqChangeColor = 106,
    kReqAllocSkillPoint = 107,
    kReqGetShopItems = 108,
    kReqGetOnSaleItems = 109,
    kReqGetSelfOnSaleItems = 110,
    kReqGetSkills = 111,
    kReqGetLifeSkills = 112,
    kReqGetCourse = 114,
    kReqGetHotItems = 115,
    kReqGetRecommandItems = 116,
    kReqGetShortCut = 117,
    kReqChgShortCut = 118,
    kReqGold2Copper = 119,
    kReqGetBuff = 121,
    kReqSaveWord = 122,
    kReqGetWord = 123,
    kReqGetPackage = 124,
    kReqGetRoleSkills = 125,
    kReqHeartBeat = 126,
    kReqQuest = 127,
    kReqResetSkillPoint = 128,
    kReqSellItem = 129,
    kReqCombineItems = 130,
    kReqGetNews = 131,
    kReqDelRole = 132,
    kReqUploadFile = 135,

    // Replies: each request id plus kReplyOffset.
    kRepLogin = kReqLogin + kReplyOffset,
    kRepRegUser = kReqRegUser + kReplyOffset,
    kRepLogout = kReqLogout + kReplyOffset,
    kRepRegUserInfo = kReqRegUserInfo + kReplyOffset,
    kRepChangeProfile = kReqChangeProfile + kReplyOffset,
    kRepAskVerifyCode = kReqAskVerifyCode + kReplyOffset,
    kRepCheckAccount = kReqCheckAccount + kReplyOffset,
    kRepGetProfile = kReqGetProfile + kReplyOffset,
    kRepChangePwd = kReqChangePwd + kReplyOffset,
    kRepGetPassword = kReqGetPassword + kReplyOffset,
    kRepLoginMapServer = kReqLoginMapServer + kReplyOffset,
    kRepLogoutMapServer = kReqLogoutMapServer + kReplyOffset,
    kRepBuyItem = kReqBuyItem + kReplyOffset,
    kRepPresentItem = kReqPresentItem + kReplyOffset,
    kRepUseItem = kReqUseItem + kReplyOffset,
    kRepSendItemToMarket = kReqSendItemToMarket + kReplyOffset,
    kRepWithdrawItem = kReqWithdrawItem + kReplyOffset,
    kRepBuySellItem = kReqBuySellItem + kReplyOffset,
    kRepAddIcon = kReqAddIcon + kReplyOffset,
    kRepGetIcons = kReqGetIcons + kReplyOffset,
    kRepLearnSkill = kReqLearnSkill + kReplyOffset,
    kRepStartActivity = kReqStartActivity + kReplyOffset,
    kRepEndActivity = kReqEndActivity + kReplyOffset,
    kRepExchange = kReqExchange + kReplyOffset,
    kRepTakeAvatar = kReqTakeAvatar + kReplyOffset,
    kRepStartPK = kReqStartPK + kReplyOffset,
    kRepEndPK = kReqEndPK + kReplyOffset,
    kRepPK = kReqPK + kReplyOffset,
    kRepTravel = kReqTravel + kReplyOffset,
    kRepSearchUserEx = kReqSearchUserEx + kReplyOffset,
    kRepSearchUser = kReqSearchUser + kReplyOffset,
    kRepAdoptRole = kReqAdoptRole + kReplyOffset,
    kRepGetRoles = kReqGetRoles + kReplyOffset,
    kRepSelectRole = kReqSelectRole + kReplyOffset,
    kRepGetRoleAttrib = kReqGetRoleAttrib + kReplyOffset,
    kRepChgRoleNick = kReqChgRoleNick + kReplyOffset,
    kRepChangeColor = kReqChangeColor + kReplyOffset,
    kRepAllocSkillPoint = kReqAllocSkillPoint + kReplyOffset,
    kRepGetShopItems = kReqGetShopItems + kReplyOffset,
    kRepGetOnSaleItems = kReqGetOnSaleItems + kReplyOffset,
    kRepGetSelfOnSaleItems = kReqGetSelfOnSaleItems + kReplyOffset,
    kRepGetSkills = kReqGetSkills + kReplyOffset,
    kRepGetLifeSkills = kReqGetLifeSkills + kReplyOffset,
    kRepGetCourse = kReqGetCourse + kReplyOffset,
    kRepGetHotItems = kReqGetHotItems + kReplyOffset,
    kRepGetRecommandItems = kReqGetRecommandItems + kReplyOffset,
    kRepGetShortCut = kReqGetShortCut + kReplyOffset,
    kRepChgShortCut = kReqChgShortCut + kReplyOffset,
    kRepGold2Copper = kReqGold2Copper + kReplyOffset,
    kRepGetBuff = kReqGetBuff + kReplyOffset,
    kRepSaveWord = kReqSaveWord + kReplyOffset,
    kRepGetWord = kReqGetWord + kReplyOffset,
    kRepGetPackage = kReqGetPackage + kReplyOffset,
    kRepGetRoleSkills = kReqGetRoleSkills + kReplyOffset,
    kRepHeartBeat = kReqHeartBeat + kReplyOffset,
    kRepQuest = kReqQuest + kReplyOffset,
    kRepResetSkillPoint = kReqResetSkillPoint + kReplyOffset,
    kRepSellItem = kReqSellItem + kReplyOffset,
    kRepCombineItems = kReqCombineItems + kReplyOffset,
    kRepGetNews = kReqGetNews + kReplyOffset,
    kRepDelRole = kReqDelRole + kReplyOffset,
    kRepUploadFile = kReqUploadFile + kReplyOffset,
};

// The wire numbers are fixed by the servers; a few spelled out as a check of the rule above.
static_assert(kRepLogin == 256 && kRepCheckAccount == 262 && kRepGetPassword == 266, "account replies");
static_assert(kRepLoginMapServer == 336 && kRepBuyItem == 338 && kRepUploadFile == 391, "map replies");
static_assert(ReplyIdOf(kReqHeartBeat) == kRepHeartBeat, "reply id rule");
