// Timed news over a controlled tick count and a recording news request: the server's clock, when
// entries play and expire, names that arrive again, the refresh period, and what a script from the
// server may do.
#include <string>
#include <vector>

#include "behavior/CNews.h"
#include "behavior/tests/BehaviorFakes.h"
#include "foundation/core/CDealTime.h"
#include "testing/LogCapture.h"

namespace {

using beh_test::Contains;

class FakeHost : public CNews::Host {
public:
    bool GetNews(void*, NewsCallback) override
    {
        ++requests;
        return true;
    }
    uint32_t GetTickCount() override { return now; }

    int requests = 0;
    uint32_t now = 5000;
};

const char* const kNoon = "2026-01-20 12:00:00";

int64_t Noon()
{
    return PublicLib::CDealTime(2026, 1, 20, 12, 0, 0).GetTime();
}

// A time text `offset` seconds from noon, up to a fortnight either way (January, so no daylight
// saving change lies between).
std::string At(int offset)
{
    const int64_t seconds = 20 * 86400 + 12 * 3600 + offset;
    char text[64];
    std::snprintf(text, sizeof text, "2026-01-%d %d:%d:%d", static_cast<int>(seconds / 86400),
                  static_cast<int>(seconds / 3600 % 24), static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60));
    return text;
}

std::string Say(const std::string& name, const std::string& body = "#say param=text=news\r\n}")
{
    return "@name param=" + name + "\r\n" + body;
}

class NewsTest : public beh_test::ServerFixture {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        StartServer();
    }

    void Start(const std::vector<NewsItem>& items, const std::string& serverTime = kNoon)
    {
        ASSERT_TRUE(news.RequestNews());
        news.OnNews(false, serverTime, items);
    }

    // One news tick after `ms` milliseconds.
    void TickAfter(uint32_t ms)
    {
        outside.now += ms;
        news.Tick();
    }

    const Behavior* Queued(const std::string& name) const
    {
        for (const Behavior* behavior : server->GetQueue())
            if (behavior->GetName() == name)
                return behavior;
        return nullptr;
    }

    const CNews::NewsEntry* Entry(const std::string& name) const
    {
        for (const CNews::NewsEntry& entry : news.GetEntries())
            if (entry.name == name)
                return &entry;
        return nullptr;
    }

    FakeHost outside;
    CNews news{&outside};
};

TEST(NewsTime, SixDecimalNumbersMakeALocalTime)
{
    const int64_t noon = PublicLib::CDealTime(2026, 3, 1, 12, 0, 0).GetTime();
    struct Case {
        const char* text;
        bool parses;
    } cases[] = {
        {"2026-03-01 12:00:00", true},         {"2026-3-1 12:0:0", true},
        {" 2026--03-01  12::00:00 ", true},    {"2026:03:01:12:00:00", true},
        {"2026-03-01 12:00:00:05", false},     {"2026-03-01", false},
        {"2026-03-01 12:00", false},           {"2026-03-01 12:00:0x", false},
        {"2026-03-01 +12:00:00", false},       {"2026/03/01 12:00:00", false},
        {"99999999999-03-01 12:00:00", false}, {"", false},
    };
    for (const Case& c : cases) {
        int64_t seconds = 7;
        EXPECT_EQ(CNews::ParseTime(c.text, seconds), c.parses) << c.text;
        EXPECT_EQ(seconds, c.parses ? noon : 7) << c.text;
    }
}

TEST_F(NewsTest, AnEntryPlaysOnceWhenItsTimeComesOnTheServersClock)
{
    Start({{1, "n1", At(30), Say("n1")}});
    EXPECT_EQ(outside.requests, 1);
    news.Tick();  // starts the timer
    EXPECT_EQ(news.GetNewsTime(), Noon());
    for (int second = 1; second < 30; ++second) {
        TickAfter(1000);
        ASSERT_EQ(server->GetQueueSize(), 0) << second;
    }
    TickAfter(1000);
    const Behavior* played = Queued("n1");
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->GetPriority(), CNews::kNewsPriority);
    EXPECT_FALSE(played->TestFlag(Behavior::kForced));
    EXPECT_TRUE(Entry("n1")->done);
    TickAfter(1000);
    TickAfter(1000);
    EXPECT_EQ(server->GetQueueSize(), 1);
}

// Entries expire 600000 seconds (about a week, not the refresh period's ten minutes) past their
// time: a news time of noon drops anything due longer ago without playing it and plays what is due
// since then at once, an entry an hour old too.
TEST_F(NewsTest, EntriesPastTheirTimeExpireAfter600000Seconds)
{
    struct Case {
        const char* name;
        int offset;
        bool plays;
    } cases[] = {
        {"long-gone", -700000, false},
        {"just-gone", -600001, false},
        {"at-the-limit", -600000, true},
        {"recent", -599999, true},
        {"an-hour-ago", -3600, true},
        {"ten-minutes-ago", -601, true},
        {"now", 0, true},
        {"later", 60, false},
    };
    std::vector<NewsItem> items;
    for (const Case& c : cases)
        items.push_back({1, c.name, At(c.offset), Say(c.name)});
    Start(items);
    news.Tick();
    for (const Case& c : cases) {
        EXPECT_EQ(Queued(c.name) != nullptr, c.plays) << c.name;
        EXPECT_EQ(Entry(c.name) != nullptr, c.offset >= -600000) << c.name;
    }
    // Played entries leave the list once they are more than 600000 s old.
    TickAfter(1000);
    EXPECT_EQ(Entry("at-the-limit"), nullptr);
    EXPECT_NE(Entry("recent"), nullptr);
    EXPECT_EQ(server->GetQueueSize(), 5);
}

TEST_F(NewsTest, ANameThatArrivesAgainKeepsItsFirstEntry)
{
    Start({{1, "n1", At(60), Say("n1")}});
    news.Tick();
    news.OnNews(false, kNoon, {{1, "n1", At(5), Say("n1")}, {1, "n2", At(5), Say("n2")}});
    ASSERT_EQ(news.GetEntries().size(), 2u);
    EXPECT_EQ(Entry("n1")->time, Noon() + 60);
    TickAfter(5000);
    EXPECT_EQ(Queued("n1"), nullptr);
    EXPECT_NE(Queued("n2"), nullptr);
    // A played entry is not added again while its name still arrives.
    news.OnNews(false, kNoon, {{1, "n2", At(6), Say("n2")}});
    TickAfter(2000);
    EXPECT_EQ(server->GetQueueSize(), 1);
    // Only a new request starts the list over.
    ASSERT_TRUE(news.RequestNews());
    EXPECT_TRUE(news.GetEntries().empty());
    EXPECT_EQ(news.GetNewsTime(), 0);
}

TEST_F(NewsTest, BadRepliesAndTimesChangeNothing)
{
    Start({{1, "n1", At(60), Say("n1")}});
    news.OnNews(true, "2027-01-01 00:00:00", {{1, "n2", At(0), Say("n2")}});
    news.OnNews(false, "tomorrow", {{1, "n3", "noon", Say("n3")}, {1, "n4", At(1), Say("n4")}});
    EXPECT_EQ(news.GetNewsTime(), Noon());
    EXPECT_EQ(Entry("n2"), nullptr);
    EXPECT_EQ(Entry("n3"), nullptr);
    EXPECT_NE(Entry("n4"), nullptr);
}

TEST_F(NewsTest, TheListIsRefreshedAfterTenMinutesOfTickingAndTheClockMovesOn)
{
    Start({});
    news.Tick();
    TickAfter(300000);
    TickAfter(300000);
    EXPECT_EQ(outside.requests, 1) << "exactly 600000 ms is not yet due";
    EXPECT_EQ(news.GetNewsTime(), Noon() + 600);
    TickAfter(1);
    EXPECT_EQ(outside.requests, 2);
    EXPECT_EQ(news.GetNewsTime(), Noon() + 600);
    // The next tick starts the timer again; ten more minutes pass before the next refresh.
    TickAfter(100);
    TickAfter(600000);
    EXPECT_EQ(outside.requests, 2);
    TickAfter(100);
    EXPECT_EQ(outside.requests, 3);
    // A reply sets the clock to the server's time again.
    news.OnNews(false, At(3600), {});
    EXPECT_EQ(news.GetNewsTime(), Noon() + 3600);
}

TEST_F(NewsTest, NothingHappensBeforeTheNewsIsRequested)
{
    news.OnNews(false, kNoon, {{1, "n1", At(0), Say("n1")}});
    TickAfter(700000);
    TickAfter(700000);
    EXPECT_EQ(outside.requests, 0);
    EXPECT_EQ(server->GetQueueSize(), 0);
}

// A script from the server may speak and show; anything that would run a board command (send a
// request, open a window, change values) or ask the user is refused, and the entry counts as done.
TEST_F(NewsTest, ServerScriptsMayOnlySayAndShow)
{
    struct Case {
        const char* name;
        const char* body;
        bool plays;
    } cases[] = {
        {"say", "#say param=text=hello\r\n}", true},
        {"scene", "#scene param=effect=stars,slot=1\r\n}", true},
        {"act", "#say param=actor=1 param=action=wave\r\n}", true},
        {"command", "#command param=buy param=1\r\n}", false},
        {"getvar", "#getvar param=x\r\n}", false},
        {"savetovar", "#savetovar param=x param=1\r\n}", false},
        {"choose", "#choose param=a param=b\r\n}", false},
        {"input", "#input param=name\r\n}", false},
    };
    std::vector<NewsItem> items;
    for (const Case& c : cases)
        items.push_back({1, c.name, At(0), Say(c.name, c.body)});
    Start(items);
    LogCapture capturedLog;
    news.Tick();
    const std::string out = capturedLog.Take();
    for (const Case& c : cases) {
        EXPECT_EQ(Queued(c.name) != nullptr, c.plays) << c.name;
        EXPECT_TRUE(Entry(c.name)->done) << c.name;
        const bool logged = out.find(std::string("news script refused : ") + c.name + " ") != std::string::npos;
        EXPECT_EQ(logged, !c.plays) << c.name;
    }
}

TEST_F(NewsTest, KindsNameANewsScriptCarryOneOrPlayNothing)
{
    AddTalkFiles({{"news.tlk", "null", {{"fair", "null", "#say param=fair\r\n}\r\n"}}}});
    Start({{0, "fair", At(0), ""},
           {0, "missing", At(0), ""},
           {1, "broken", At(0), "@name param=broken\r\n#say param=x\r\n{"},
           {2, "other", At(0), Say("other")}});
    news.Tick();
    ASSERT_EQ(server->GetQueueSize(), 1);
    EXPECT_EQ(server->GetQueue().front()->GetName(), "news.tlkfair");
    EXPECT_EQ(server->GetQueue().front()->GetPriority(), CNews::kNewsPriority);
    for (const CNews::NewsEntry& entry : news.GetEntries())
        EXPECT_TRUE(entry.done) << entry.name;
}

TEST_F(NewsTest, TextsFromTheWireAreKeptInTheProgramsCodePage)
{
    const std::string utf8Name = "\xe6\x96\xb0\xe9\x97\xbb";  // "news" in Chinese, UTF-8
    const std::string gbkName = "\xd0\xc2\xce\xc5";           // the same in GBK
    Start({{1, utf8Name, At(0), Say(utf8Name, "#say param=text=" + utf8Name + "\r\n}")}});
    ASSERT_NE(Entry(gbkName), nullptr);
    EXPECT_EQ(Entry(gbkName)->text, Say(gbkName, "#say param=text=" + gbkName + "\r\n}"));
    news.Tick();
    EXPECT_NE(Queued(gbkName), nullptr);
}

}  // namespace
