/*
 * These tests check how events change five emotion tallies and which emotion results.
 * UpdateEmotionTallies adds an event row's changes to the tallies in a context, halves all five
 * once if one is above 400, and returns the name of the largest. Evt2Emotion supplies the row for
 * an event name. The last test runs the whole path: taking an event from a board looks up its row,
 * updates the host's context and stores the result in the board's "emotion" variable.
 */
#include "behavior/board/Evt2Emotion.h"

#include <memory>
#include <string>

#include "behavior/board/tests/BoardFakes.h"
#include "testing/gtest.h"

namespace {

using board_test::FakeHost;
using board_test::MakeEvent;

// Tallies in the order sad, smile, angry, mild, boring.
struct Tallies {
    int sad, smile, angry, mild, boring;
    bool operator==(const Tallies& o) const
    {
        return sad == o.sad && smile == o.smile && angry == o.angry && mild == o.mild && boring == o.boring;
    }
};

void Store(ScriptVal& context, const Tallies& t)
{
    context.SetInt("sad", t.sad);
    context.SetInt("smile", t.smile);
    context.SetInt("angry", t.angry);
    context.SetInt("mild", t.mild);
    context.SetInt("boring", t.boring);
}

Tallies Read(ScriptVal& context)
{
    // The default of -999 tells a missing tally from one that is zero, so a comparison also proves
    // that all five were written.
    return {context.GetInt("sad", -999), context.GetInt("smile", -999), context.GetInt("angry", -999),
            context.GetInt("mild", -999), context.GetInt("boring", -999)};
}

EventDef Row(const Tallies& change)
{
    EventDef row;
    row.name = "e";
    row.sad = change.sad;
    row.smile = change.smile;
    row.angry = change.angry;
    row.mild = change.mild;
    row.boring = change.boring;
    return row;
}

TEST(EmotionTest, TalliesMoveHalveAndNameTheDominantEmotion)
{
    struct Case {
        Tallies before;
        Tallies change;
        Tallies after;
        const char* emotion;
    };
    // Halving starts above 400, so 390 + 10 stays at 400 while 395 + 10 = 405 becomes 202. It
    // rounds toward zero (7 gives 3, -5 gives -2) and happens once, so 801 ends at 400. On a tie
    // sad comes before smile.
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, {0, 10, 0, 0, 0}, {0, 10, 0, 0, 0}, "smile"},
        {{5, 5, 1, 0, 2}, {0, 0, 0, 0, 0}, {5, 5, 1, 0, 2}, "sad"},
        {{3, 7, 7, 7, 7}, {0, 0, 0, 0, 0}, {3, 7, 7, 7, 7}, "smile"},
        // boring is asked before mild.
        {{3, 3, 3, 7, 7}, {0, 0, 0, 0, 0}, {3, 3, 3, 7, 7}, "boring"},
        {{395, 100, 7, -5, 0}, {10, 1, 0, 0, 0}, {202, 50, 3, -2, 0}, "sad"},
        {{390, 0, 0, 0, 0}, {10, 0, 0, 0, 0}, {400, 0, 0, 0, 0}, "sad"},
        // Halving makes them equal: the order decides, not which was larger before.
        {{400, 401, 0, 0, 0}, {0, 0, 0, 0, 0}, {200, 200, 0, 0, 0}, "sad"},
        {{0, 0, 0, 400, 398}, {0, 0, 0, 1, 2}, {0, 0, 0, 200, 200}, "boring"},
        {{0, 0, 801, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 400, 0, 0}, "angry"},
        {{-10, -3, -8, -20, -4}, {0, 0, 0, 0, 0}, {-10, -3, -8, -20, -4}, "smile"},
    };
    for (const Case& c : cases) {
        ScriptVal context;
        Store(context, c.before);
        EXPECT_EQ(UpdateEmotionTallies(context, Row(c.change)), c.emotion) << c.before.sad << "," << c.before.smile;
        EXPECT_TRUE(Read(context) == c.after) << c.before.sad << "," << c.before.smile;
    }
}

TEST(EmotionTest, MissingTalliesStartAtZero)
{
    ScriptVal context;
    EXPECT_EQ(UpdateEmotionTallies(context, Row({0, 0, 4, 0, 0})), "angry");
    EXPECT_TRUE(Read(context) == (Tallies{0, 0, 4, 0, 0}));
}

TEST(EmotionTest, EventTableFindsRowsByExactName)
{
    Evt2Emotion table;
    EventDef row = Row({1, 2, 3, 4, 5});
    row.name = "feed";
    row.evtprio = 30;
    row.evtaddtype = 2;
    table.Add("feed", row);
    row.sad = 9;
    // A second row under the same name replaces the first.
    table.Add("feed", row);
    EXPECT_EQ(table.Find("feed").sad, 9);
    EXPECT_EQ(table.Find("feed").evtprio, 30);
    // Case counts, and an unknown name yields an empty row with zeros instead of an error.
    const EventDef unknown = table.Find("Feed");
    EXPECT_EQ(unknown.name, "");
    EXPECT_EQ(unknown.evtprio, 0);
    EXPECT_EQ(unknown.boring, 0);
}

TEST(EmotionTest, TakenEventsMoveTheTalliesOfTheContext)
{
    FakeHost host;
    DashBoard board(&host);
    host.petBoard = &board;
    EventDef feed = Row({0, 10, 0, 0, 0});
    feed.name = "feed";
    host.control.events.Add("feed", feed);

    ASSERT_TRUE(board.AddEvent(MakeEvent("feed", 10, 4)));
    // The taken event belongs to the caller, so it is deleted here.
    delete board.NextEvent();
    EXPECT_STREQ(board.GetVars().GetString("emotion", ""), "smile");
    EXPECT_EQ(host.context.GetInt("smile", 0), 10);

    // A name the table does not know moves nothing, but the halving and the choice still run.
    Store(host.context, {0, 10, 401, 0, 0});
    ASSERT_TRUE(board.AddEvent(MakeEvent("unknown", 10, 4)));
    delete board.NextEvent();
    EXPECT_TRUE(Read(host.context) == (Tallies{0, 5, 200, 0, 0}));
    EXPECT_STREQ(board.GetVars().GetString("emotion", ""), "angry");

    // An event without a name leaves tallies and emotion alone.
    Store(host.context, {0, 50, 0, 0, 0});
    ASSERT_TRUE(board.AddEvent(MakeEvent("", 10, 4)));
    delete board.NextEvent();
    EXPECT_TRUE(Read(host.context) == (Tallies{0, 50, 0, 0, 0}));
    EXPECT_STREQ(board.GetVars().GetString("emotion", ""), "angry");
}

}  // namespace
