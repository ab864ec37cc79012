// Exact bodies of the shop, skill, item, activity, avatar and fight requests, and the requests
// refused before sending.
#include "net/tests/ClientProbe.h"

#include "testing/gtest.h"

#include <functional>

using probe::ClientProbe;
using probe::FirstToken;

namespace {

PkChoice OwnChoice()
{
    PkChoice own;
    own.roleId = 501;
    own.kind = 0;
    own.key = 991001;
    own.value = 7;
    own.attribute = 40;
    return own;
}

PkChoice BuddyChoice()
{
    PkChoice c;
    c.roleId = 601;
    c.kind = 1;
    c.key = 3005;
    c.value = 0;
    c.attribute = 0;
    for (int i = 0; i < 11; ++i)
        c.attributes[i] = 10 + i;
    c.powerMax = 100;
    c.tail = 4;
    c.text1 = "lili";
    c.text2 = "abc";
    return c;
}

}  // namespace

TEST(TradeRequestBodies, EachRequestSendsItsIdAndExactBody)
{
    const std::string t = FirstToken();
    MarketOffer offer{1, 2, 3, 4, u8"好东西"};
    const probe::RequestCase cases[] = {
        {"shop", [](ClientProbe& c) { return c.GetShopItems(3, 0, 0); }, 108, "3;0;0"},
        {"on sale", [](ClientProbe& c) { return c.GetOnSaleItems(2, -1); }, 109, "2;-1"},
        {"own on sale", [](ClientProbe& c) { return c.GetSelfOnSaleItems(); }, 110, t},
        {"hot", [](ClientProbe& c) { return c.GetHotItems(); }, 115, "1"},
        {"recommended", [](ClientProbe& c) { return c.GetRecommandItems(); }, 116, "1"},
        {"withdraw", [](ClientProbe& c) { return c.WithdrawItem(44); }, 86, t + ";44"},
        {"buy on market", [](ClientProbe& c) { return c.BuySellItem(45); }, 87, t + ";45"},
        {"add icon", [](ClientProbe& c) { return c.AddIcon(46); }, 88, t + ";46"},
        {"icons", [](ClientProbe& c) { return c.GetIcons(); }, 89, t},
        {"skills", [](ClientProbe& c) { return c.GetSkills(); }, 111, "1"},
        {"life skills", [](ClientProbe& c) { return c.GetLifeSkills(); }, 112, "1"},
        {"courses", [](ClientProbe& c) { return c.GetCourse(); }, 114, "1"},
        {"role skills", [](ClientProbe& c) { return c.GetRoleSkills(); }, 125, t},
        {"shortcuts", [](ClientProbe& c) { return c.GetShortCut(); }, 117, t},
        {"change shortcuts", [](ClientProbe& c) { return c.ChgShortCut({1, 2, 3, 4, 5}); }, 118, t + ";1;2;3;4;5"},
        {"buy two lines", [](ClientProbe& c) { return c.BuyItem({{1, 10, 3}, {2, 77, 1}}); }, 82,
         t + ";2;1;10;3;2;77;1;"},
        {"sell", [](ClientProbe& c) { return c.SellItem({7001, 7001, 7002}); }, 129, t + ";3;7001;7001;7002;"},
        {"gift of three", [](ClientProbe& c) { return c.PresentItem("lili", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}); }, 83,
         t + ";lili;3;1,2,3&&4,5,6&&7,8,9"},
        {"gift of one", [](ClientProbe& c) { return c.PresentItem(u8"丽丽", {{1, 2, 3}}); }, 83,
         t + ";" + u8"丽丽" + ";1;1,2,3"},
        {"use", [](ClientProbe& c) { return c.UseItem(7002); }, 84, t + ";7002"},
        {"learn", [](ClientProbe& c) { return c.LearnSkill(991005); }, 90, t + ";991005"},
        {"buff", [](ClientProbe& c) { return c.GetBuff(); }, 121, t},
        {"start activity", [](ClientProbe& c) { return c.StartActivity(2, 4000000000u); }, 91, t + ";2;4000000000"},
        {"end activity", [](ClientProbe& c) { return c.EndActivity(2, 17, 250); }, 92, t + ";250;17"},
        {"quest", [](ClientProbe& c) { return c.Quest("find", 3); }, 127, "find;3;"},
        {"wear one", [](ClientProbe& c) { return c.TakeAvatar({5012}); }, 94, t + ";1;5012,"},
        {"take off one", [](ClientProbe& c) { return c.TakeAvatar({-5012}); }, 94, t + ";1;-5012,"},
        {"wear two", [](ClientProbe& c) { return c.TakeAvatar({5, -6}); }, 94, t + ";2;5,-6,"},
        {"craft", [](ClientProbe& c) { return c.Exchange(12); }, 93, t + ";12"},
        {"combine", [](ClientProbe& c) { return c.CombineItems(-8); }, 130, "-8"},
        {"package", [](ClientProbe& c) { return c.GetPackage(); }, 124, t},
        {"gold to copper", [](ClientProbe& c) { return c.Gold2Copper(5); }, 119, t + ";5"},
        {"market offer", [&](ClientProbe& c) { return c.SendItemToMarket(offer); }, 85, t + ";1;2;3;4;" + u8"好东西"},
        {"start fight", [](ClientProbe& c) { return c.StartPK(10002); }, 95, t + ";10002"},
        {"end fight", [](ClientProbe& c) { return c.EndPK(10002); }, 96, t + ";10002"},
        {"round", [](ClientProbe& c) { return c.PK(true, 2, OwnChoice(), BuddyChoice()); }, 97,
         t + ";1,2;0,991001,7,40;lili,abc,601,4,1,3005,0,0,10,11,12,13,14,15,16,17,18,19,20,100;"},
        {"defender round", [](ClientProbe& c) { return c.PK(false, 0, BuddyChoice(), BuddyChoice()); }, 97,
         t + ";0,0;1,3005,0,0;lili,abc,601,4,1,3005,0,0,10,11,12,13,14,15,16,17,18,19,20,100;"},
    };
    probe::ExpectSent(cases);
}

TEST(TradeRequestBodies, BuddyFightValuesAndTypedTextsThatWouldReshapeTheBodyAreRefused)
{
    auto withBuddy = [](std::function<void(PkChoice&)> change) {
        return [change](ClientProbe& c) {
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
        {"gift to a name with ';'", [](ClientProbe& c) { return c.PresentItem("a;b", {{1, 2, 3}}); }, true},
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
    EXPECT_TRUE(client.PresentItem("lili", {}));
    EXPECT_TRUE(client.sent.empty());
    // A buddy choice at the edges of its ranges goes out.
    PkChoice edge = BuddyChoice();
    edge.kind = 0;
    edge.key = 999999;
    edge.value = PkChoice::kMaxNumber;
    EXPECT_TRUE(client.PK(true, 1, OwnChoice(), edge));
}
