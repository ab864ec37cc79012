// Exact bodies of the shop, skill, item, activity, avatar and fight requests, and the requests
// refused before sending.
#include "net/tests/ClientProbe.h"

#include "testing/gtest.h"

#include <functional>

using probe::ClientProbe;
using probe::FirstToken;

namespace {

// The challenger's side of a round. PK writes just four of these fields for the own side, in the
// order kind, key, value, attribute, so this choice becomes "0,991001,7,40"; the role id 501 does
// not show up in the expected body.
PkChoice OwnChoice()
{
    PkChoice own;
    own.roleId = 501;
    // Kind and key must agree: kind 0 goes with skill keys such as 991001, kind 1 with item keys
    // such as 3005. The refusal test crosses them both ways.
    own.kind = 0;
    own.key = 991001;
    own.value = 7;
    own.attribute = 40;
    return own;
}

// A buddy choice that passes PK's checks, which the refusal test then spoils one field at a time.
// In the buddy position all its fields are sent; in the own position, as in the defender round, it
// shrinks to "1,3005,0,0".
PkChoice BuddyChoice()
{
    PkChoice c;
    c.roleId = 601;
    c.kind = 1;
    c.key = 3005;
    c.value = 0;
    c.attribute = 0;
    // Gives 10 to 20, eleven different numbers, so a skipped or reordered attribute changes the
    // expected body.
    for (int i = 0; i < 11; ++i)
        c.attributes[i] = 10 + i;
    c.powerMax = 100;
    // Travels between the role id and the kind, not at the end: "lili,abc,601,4,1,3005,...". The
    // power limit is what closes the group.
    c.tail = 4;
    c.text1 = "lili";
    c.text2 = "abc";
    return c;
}

}  // namespace

// The expected strings pin field order as well as content. EndActivity(2, 17, 250) must give
// "250;17" after the token, with the 2 left out, and StartActivity's 4000000000 must stay
// unsigned, since it does not fit a signed 32-bit integer.
TEST(TradeRequestBodies, EachRequestSendsItsIdAndExactBody)
{
    // Starts the bodies that carry the token. Others, such as the shop, skill, quest and combine
    // requests, are expected without it.
    const std::string t = FirstToken();
    // The market row's lambda captures this by reference, so it has to outlive the cases.
    MarketOffer offer{1, 2, 3, 4, u8"好东西"};
    const probe::RequestCase cases[] = {
        {"shop", [](ClientProbe& c) { return c.GetShopItems(3, 0, 0); }, kReqGetShopItems, "3;0;0"},
        {"on sale", [](ClientProbe& c) { return c.GetOnSaleItems(2, -1); }, kReqGetOnSaleItems, "2;-1"},
        {"own on sale", [](ClientProbe& c) { return c.GetSelfOnSaleItems(); }, kReqGetSelfOnSaleItems, t},
        {"hot", [](ClientProbe& c) { return c.GetHotItems(); }, kReqGetHotItems, "1"},
        {"recommended", [](ClientProbe& c) { return c.GetRecommandItems(); }, kReqGetRecommandItems, "1"},
        {"withdraw", [](ClientProbe& c) { return c.WithdrawItem(44); }, kReqWithdrawItem, t + ";44"},
        {"buy on market", [](ClientProbe& c) { return c.BuySellItem(45); }, kReqBuySellItem, t + ";45"},
        {"add icon", [](ClientProbe& c) { return c.AddIcon(46); }, kReqAddIcon, t + ";46"},
        {"icons", [](ClientProbe& c) { return c.GetIcons(); }, kReqGetIcons, t},
        {"skills", [](ClientProbe& c) { return c.GetSkills(); }, kReqGetSkills, "1"},
        {"life skills", [](ClientProbe& c) { return c.GetLifeSkills(); }, kReqGetLifeSkills, "1"},
        {"courses", [](ClientProbe& c) { return c.GetCourse(); }, kReqGetCourse, "1"},
        {"role skills", [](ClientProbe& c) { return c.GetRoleSkills(); }, kReqGetRoleSkills, t},
        {"shortcuts", [](ClientProbe& c) { return c.GetShortCut(); }, kReqGetShortCut, t},
        {"change shortcuts",
         [](ClientProbe& c) {
             return c.ChgShortCut({1, 2, 3, 4, 5});
         },
         kReqChgShortCut, t + ";1;2;3;4;5"},
        {"buy two lines",
         [](ClientProbe& c) {
             // The line count comes first, then three numbers per line, with ';' after the last
             // number too: "2;1;10;3;2;77;1;".
             return c.BuyItem({{1, 10, 3}, {2, 77, 1}});
         },
         kReqBuyItem, t + ";2;1;10;3;2;77;1;"},
        {"sell",
         [](ClientProbe& c) {
             // The repeated 7001 is sent twice and counted twice, giving 3; ids are not merged.
             return c.SellItem({7001, 7001, 7002});
         },
         kReqSellItem, t + ";3;7001;7001;7002;"},
        {"gift of three",
         [](ClientProbe& c) {
             // Gift lines use ',' inside and "&&" between them, with nothing after the last,
             // unlike the purchase body.
             return c.PresentItem("lili", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
         },
         kReqPresentItem, t + ";lili;3;1,2,3&&4,5,6&&7,8,9"},
        {"gift of one",
         [](ClientProbe& c) {
             return c.PresentItem(u8"丽丽", {{1, 2, 3}});
         },
         kReqPresentItem, t + ";" + u8"丽丽" + ";1;1,2,3"},
        {"use", [](ClientProbe& c) { return c.UseItem(7002); }, kReqUseItem, t + ";7002"},
        {"learn", [](ClientProbe& c) { return c.LearnSkill(991005); }, kReqLearnSkill, t + ";991005"},
        {"buff", [](ClientProbe& c) { return c.GetBuff(); }, kReqGetBuff, t},
        {"start activity", [](ClientProbe& c) { return c.StartActivity(2, 4000000000u); }, kReqStartActivity,
         t + ";2;4000000000"},
        {"end activity", [](ClientProbe& c) { return c.EndActivity(2, 17, 250); }, kReqEndActivity, t + ";250;17"},
        {"quest", [](ClientProbe& c) { return c.Quest("find", 3); }, kReqQuest, "find;3;"},
        {"wear one", [](ClientProbe& c) { return c.TakeAvatar({5012}); }, kReqTakeAvatar, t + ";1;5012,"},
        {"take off one", [](ClientProbe& c) { return c.TakeAvatar({-5012}); }, kReqTakeAvatar, t + ";1;-5012,"},
        {"wear two",
         [](ClientProbe& c) {
             // Signs are kept, as the sign tells wearing (5) from taking off (-6). Each id is
             // followed by ',', including the last.
             return c.TakeAvatar({5, -6});
         },
         kReqTakeAvatar, t + ";2;5,-6,"},
        {"craft", [](ClientProbe& c) { return c.Exchange(12); }, kReqExchange, t + ";12"},
        {"combine", [](ClientProbe& c) { return c.CombineItems(-8); }, kReqCombineItems, "-8"},
        {"package", [](ClientProbe& c) { return c.GetPackage(); }, kReqGetPackage, t},
        {"gold to copper", [](ClientProbe& c) { return c.Gold2Copper(5); }, kReqGold2Copper, t + ";5"},
        {"market offer", [&](ClientProbe& c) { return c.SendItemToMarket(offer); }, kReqSendItemToMarket,
         t + ";1;2;3;4;" + u8"好东西"},
        {"start fight", [](ClientProbe& c) { return c.StartPK(10002); }, kReqStartPK, t + ";10002"},
        {"end fight", [](ClientProbe& c) { return c.EndPK(10002); }, kReqEndPK, t + ";10002"},
        {"round", [](ClientProbe& c) { return c.PK(true, 2, OwnChoice(), BuddyChoice()); }, kReqPK,
         t + ";1,2;0,991001,7,40;lili,abc,601,4,1,3005,0,0,10,11,12,13,14,15,16,17,18,19,20,100;"},
        {"defender round", [](ClientProbe& c) { return c.PK(false, 0, BuddyChoice(), BuddyChoice()); }, kReqPK,
         t + ";0,0;1,3005,0,0;lili,abc,601,4,1,3005,0,0,10,11,12,13,14,15,16,17,18,19,20,100;"},
    };
    probe::ExpectSent(cases);
}

// Bodies are plain text split at ';' and ','. A buddy text of "a;0" would end the buddy's group
// early and shift what follows, so such values must be stopped before sending.
TEST(TradeRequestBodies, BuddyFightValuesAndTypedTextsThatWouldReshapeTheBodyAreRefused)
{
    // Builds a case from one change to a valid buddy. The inner lambda holds its own copy of the
    // change, because the parameter is gone by the time the case runs.
    auto withBuddy = [](std::function<void(PkChoice&)> change) {
        return [change](ClientProbe& c) {
            // A fresh choice per call keeps one case's change out of the next, so a refusal can
            // only come from that change.
            PkChoice buddy = BuddyChoice();
            change(buddy);
            return c.PK(true, 1, OwnChoice(), buddy);
        };
    };
    const probe::RefusedCase cases[] = {
        {"buddy text with ';'", withBuddy([](PkChoice& b) { b.text1 = "a;0"; }), true},
        {"buddy text with ','", withBuddy([](PkChoice& b) { b.text2 = "1,2"; }), true},
        {"buddy role id 0", withBuddy([](PkChoice& b) { b.roleId = 0; }), true},
        {"skill key as item kind", withBuddy([](PkChoice& b) { b.key = 991001; }), true},
        {"item key as skill kind", withBuddy([](PkChoice& b) { b.kind = 0; }), true},
        {"kind 7", withBuddy([](PkChoice& b) { b.kind = 7; }), true},
        {"negative value", withBuddy([](PkChoice& b) { b.value = -1; }), true},
        {"huge attribute", withBuddy([](PkChoice& b) { b.attributes[10] = 2000000000; }), true},
        {"huge power", withBuddy([](PkChoice& b) { b.powerMax = 1000000; }), true},
        {"gift to a name with ';'",
         [](ClientProbe& c) {
             // Unchecked, "a;b" would put "b" where the line count belongs.
             return c.PresentItem("a;b", {{1, 2, 3}});
         },
         true},
        {"quest name with ';'", [](ClientProbe& c) { return c.Quest("x;y", 1); }, true},
        {"offer text with ';'",
         [](ClientProbe& c) {
             MarketOffer offer;
             offer.offerText = "a;b";
             return c.SendItemToMarket(offer);
         },
         true},
        {"sale without ids", [](ClientProbe& c) { return c.SellItem({}); }, false},
    };
    probe::ExpectRefused(cases);
    // A gift without lines sends nothing and is not an error.
    ClientProbe client;
    // True therefore does not prove that a request went out; a sale without ids, by contrast, is
    // among the refused cases.
    EXPECT_TRUE(client.PresentItem("lili", {}));
    EXPECT_TRUE(client.sent.empty());
    // A buddy choice at the edges of its ranges goes out.
    PkChoice edge = BuddyChoice();
    edge.kind = 0;
    // Accepted under kind 0, whereas 3005 under the same kind is refused above.
    edge.key = 999999;
    // The limit itself is still allowed, so the check on the value must be inclusive.
    edge.value = PkChoice::kMaxNumber;
    EXPECT_TRUE(client.PK(true, 1, OwnChoice(), edge));
}
