/*
 * The tests drive a DashBoard through a fake host and a hand-moved clock, so elapsed minutes and
 * counts come out exact. An event goes in through AddEvent, which stamps the time since its name
 * first occurred, and comes out through NextEvent, which adds how often that name was taken
 * lately. The other tests run commands through the board and its executors, swap filters,
 * translate text and read the actor table. DashBoardNet is checked beside it for what a buddy's
 * board leaves undone. EventFreq, which keeps time stamps by name, is also tested alone, with
 * explicit times.
 */
#include "behavior/board/DashBoard.h"

#include <memory>
#include <string>
#include <vector>

#include "behavior/board/DashBoardNet.h"
#include "behavior/board/EventFreq.h"
#include "behavior/board/tests/BoardFakes.h"
#include "testing/LogCapture.h"
#include "testing/gtest.h"

namespace {

using board_test::FakeHost;
using board_test::MakeEvent;
using board_test::TestClock;

// The board is built from the host's address and the clock, so both must be declared before it.
// Members are destroyed in reverse order, so the board also goes first.
struct PetBoard {
    FakeHost host;
    TestClock clock;
    DashBoard board{&host, clock.Get()};

    // The host needs the way back to this board: a DashBoardNet on the same host releases an actor
    // here through it.
    PetBoard() { host.petBoard = &board; }
    ~PetBoard() { board.Clear(); }

    // Adds an event of the name and returns what the board stamped, or -2 when it was refused.
    int ElapsedOf(const std::string& name)
    {
        // Add type 4 lets an event in beside others of equal priority, so repeated calls pile up
        // events instead of replacing them.
        ScriptVal* event = MakeEvent(name, 10, 4);
        const bool taken = board.AddEvent(event);
        // Reading the event after handing it over works because the board queues this very object
        // and does not delete it until it is taken or cleared.
        const int elapsed = event->GetInt("evtlastelapsetime", -1);
        // A refused event still belongs to the caller, an accepted one to the board.
        if (!taken)
            delete event;
        return taken ? elapsed : -2;
    }
    // Adds and at once takes an event of the name; the taken event.
    std::unique_ptr<ScriptVal> Take(const std::string& name)
    {
        // This returns the event just added as long as the queue was empty before. The board gives
        // up ownership with NextEvent, hence the unique_ptr.
        EXPECT_TRUE(board.AddEvent(MakeEvent(name, 10, 4)));
        return std::unique_ptr<ScriptVal>(board.NextEvent());
    }
};

// Gives a fixed answer and reports its own deletion through the flag, which therefore has to
// outlive the filter.
class RecordingFilter : public DashBoardBase::EventFilter {
public:
    explicit RecordingFilter(bool answer, bool* deleted = nullptr) : answer_(answer), deleted_(deleted) {}
    ~RecordingFilter() override
    {
        if (deleted_)
            *deleted_ = true;
    }
    bool Check(const ScriptVal&) override { return answer_; }

private:
    bool answer_;
    bool* deleted_;
};

class RecordingExecutor : public DashBoardBase::Executor {
public:
    RecordingExecutor(std::string word, std::vector<std::string>* log) : word_(std::move(word)), log_(log) {}
    bool Execute(const std::string& word, int actor, const std::vector<std::string>&, std::string& result) override
    {
        // Logged before the comparison, so the log also shows executors that were asked and
        // declined.
        log_->push_back(word_ + ":" + word + "@" + std::to_string(actor));
        if (word != word_)
            return false;
        result = "done by " + word_;
        return true;
    }

private:
    std::string word_;
    std::vector<std::string>* log_;
};

TEST(DashBoardTest, ElapsedTimeCountsFromTheFirstOccurrenceUntilCleared)
{
    PetBoard f;
    EXPECT_EQ(f.ElapsedOf("useitem"), DashBoard::kNeverSeen);
    f.clock.Advance(90);
    EXPECT_EQ(f.ElapsedOf("useitem"), 1);
    // The clock now stands 1800 seconds after the first "useitem", which gives 30. Counting from
    // the second one would give 1710 seconds, or 28 whole minutes.
    f.clock.Advance(30 * 60 - 90);
    EXPECT_EQ(f.ElapsedOf("useitem"), 30);
    EXPECT_EQ(f.ElapsedOf("login"), DashBoard::kNeverSeen);
    // Clear drops the first occurrences along with the queued events, so the name counts as new
    // again.
    f.board.Clear();
    EXPECT_EQ(f.board.EventCount(), 0);
    EXPECT_EQ(f.ElapsedOf("useitem"), DashBoard::kNeverSeen);
}

TEST(DashBoardTest, FullBoardRefusesBeforeRecordingAndFilterRefusalStillRecords)
{
    PetBoard f;
    for (int i = 0; i < DashBoard::kMaxEvents; ++i)
        ASSERT_NE(f.ElapsedOf("gesture"), -2);
    EXPECT_EQ(f.ElapsedOf("levelup"), -2);
    EXPECT_EQ(f.board.EventCount(), DashBoard::kMaxEvents);
    // Taking one event frees the place that the next "levelup" needs.
    delete f.board.NextEvent();
    // Had the refused "levelup" been recorded, the next one would be stamped 2 instead of
    // kNeverSeen.
    f.clock.Advance(120);
    // "levelup" was not recorded while the board was full.
    EXPECT_EQ(f.ElapsedOf("levelup"), DashBoard::kNeverSeen);

    PetBoard g;
    // The filter is asked after the occurrence is recorded. The refused event thus starts the
    // count, and the one accepted 60 seconds later is stamped 1.
    g.board.SetEventFilter(new RecordingFilter(false));
    EXPECT_EQ(g.ElapsedOf("useitem"), -2);
    g.board.SetEventFilter(nullptr);
    g.clock.Advance(60);
    EXPECT_EQ(g.ElapsedOf("useitem"), 1);
}

TEST(DashBoardTest, TakenEventsCarryHowOftenTheirNameWasTakenRecently)
{
    PetBoard f;
    for (int i = 0; i < 3; ++i) {
        auto event = f.Take("feed");
        ASSERT_TRUE(event);
        // The count covers earlier takes and not the current one, so the three rounds read 0, 1
        // and 2. They lie within 20 seconds, inside both windows.
        EXPECT_EQ(event->GetInt("evtminfreq", -1), i);
        EXPECT_EQ(event->GetInt("evthourfreq", -1), i);
        f.clock.Advance(10);
    }
    // An event without a name gets no counts.
    ASSERT_TRUE(f.board.AddEvent(MakeEvent("", 10, 4)));
    std::unique_ptr<ScriptVal> unnamed(f.board.NextEvent());
    ASSERT_TRUE(unnamed);
    // The default of -1 comes back, so the field was never set; a count of zero would read 0.
    EXPECT_EQ(unnamed->GetInt("evtminfreq", -1), -1);
}

TEST(DashBoardTest, NextEventHeldBackByAWaitingBehaviourLeavesTheEventQueued)
{
    PetBoard f;
    ASSERT_TRUE(f.board.AddEvent(MakeEvent("gesture", 30, 4)));
    // A waiting behaviour of priority 40 outranks the event's 30, so NextEvent returns null
    // without removing anything.
    f.host.waitingBehaviours = {40};
    EXPECT_EQ(f.board.NextEvent(), nullptr);
    EXPECT_EQ(f.board.EventCount(), 1);
    EXPECT_EQ(f.board.Queue().CanPop(), 0);
    f.host.waitingBehaviours.clear();
    std::unique_ptr<ScriptVal> event(f.board.NextEvent());
    ASSERT_TRUE(event);
    EXPECT_EQ(f.board.EventCount(), 0);
    EXPECT_EQ(f.board.NextEvent(), nullptr);
}

// Occurrences by their age when the name is taken again: do they count for the minute window
// and for the hour window?
TEST(EventFreqTest, OccurrencesCountByTheirWholeAge)
{
    struct Case {
        int64_t ageSeconds;
        int minute;
        int hour;
    };
    // An occurrence counts while its age is below two whole units: 119 seconds is one whole minute
    // and counts, 120 seconds is two and does not. The same holds for hours at 7199 and 7200
    // seconds. The last two rows are ages whose minute and hour parts alone would look recent,
    // such as 24 hours and 30 seconds, so the whole age has to be used.
    const Case cases[] = {
        {10, 1, 1},
        {90, 1, 1},
        {119, 1, 1},
        {120, 0, 1},
        {61 * 60, 0, 1},
        {119 * 60 + 59, 0, 1},
        {2 * 3600, 0, 0},
        {24 * 3600 + 30, 0, 0},
        {25 * 3600 + 60, 0, 0},
    };
    for (const Case& c : cases) {
        EventFreq freq;
        SysDateTime then(2026, 3, 14, 9, 0, 0);
        freq.Stamp("feed", then);
        SysDateTime now = then;
        // A tick is a ten-millionth of a second.
        now.ticks += c.ageSeconds * 10000000LL;
        EXPECT_EQ(freq.Count("feed", EventFreq::kMinute, now), c.minute) << c.ageSeconds << " s";
        EXPECT_EQ(freq.Count("feed", EventFreq::kHour, now), c.hour) << c.ageSeconds << " s";
    }
}

TEST(EventFreqTest, OldOccurrencesAreForgottenWhenTheNameIsStampedOrCounted)
{
    EventFreq freq;
    SysDateTime t(2026, 3, 14, 9, 0, 0);
    freq.Stamp("feed", t);
    t.ticks += 3 * 3600 * 10000000LL;
    freq.Stamp("feed", t);
    // The first stamp, three hours old, went when the name was stamped again.
    EXPECT_EQ(freq.Count("feed", EventFreq::kHour, t), 1);
    t.ticks += 30 * 10000000LL;
    EXPECT_EQ(freq.Count("feed", EventFreq::kMinute, t), 1);
    // Counting a name that was never stamped gives zero.
    EXPECT_EQ(freq.Count("other", EventFreq::kHour, t), 0);
    freq.Clear();
    EXPECT_EQ(freq.Count("feed", EventFreq::kHour, t), 0);
}

TEST(DashBoardTest, VariableCommandsCheckTheirParameters)
{
    PetBoard f;
    std::string out = "before";
    // A variable command with the wrong number of parameters still reports that it was handled; it
    // just changes nothing, neither the result nor the variables.
    EXPECT_TRUE(f.board.ExecuteCommand("getvar", 1, {}, out));
    EXPECT_EQ(out, "before");
    EXPECT_TRUE(f.board.ExecuteCommand("savetovar", 1, {"mood", "happy", "extra"}, out));
    EXPECT_EQ(f.board.GetVars().Find(ic_string("mood")), nullptr);
    EXPECT_TRUE(f.board.ExecuteCommand("savetovar", 1, {"mood", "happy"}, out));
    // Variable names ignore case, so "MOOD" finds what was saved as "mood".
    EXPECT_TRUE(f.board.ExecuteCommand("getvar", 1, {"MOOD"}, out));
    EXPECT_EQ(out, "happy");
    // An integer variable comes back as decimal text.
    f.board.GetVars().SetInt("level", -7);
    EXPECT_TRUE(f.board.ExecuteCommand("getvar", 1, {"level"}, out));
    EXPECT_EQ(out, "-7");
    // A missing value leaves the result as it was.
    EXPECT_TRUE(f.board.ExecuteCommand("getvar", 1, {"nothing"}, out));
    EXPECT_EQ(out, "-7");
    EXPECT_TRUE(f.board.ExecuteCommand("savetodict", 1, {"only one"}, out));
    EXPECT_TRUE(f.host.words.saved.empty());
}

TEST(DashBoardTest, DelactorAsFirstParameterReleasesTheActorWhateverTheCommand)
{
    PetBoard f;
    f.board.AddNpcActor(150);
    std::string out;
    EXPECT_TRUE(f.board.ExecuteCommand("walk", 150, {"delactor"}, out));
    EXPECT_EQ(f.host.released, std::vector<int>{150});
    EXPECT_EQ(f.board.FindActor(150), nullptr);

    // Actor 2 is one of the three slots a new board starts with, so releasing works for these as
    // well as for added NPC actors. Further parameters after "delactor" do not matter.
    EXPECT_TRUE(f.board.ExecuteCommand("anything", 2, {"delactor", "x"}, out));
    EXPECT_EQ(f.board.FindActor(2), nullptr);
    // As second parameter it is a clip like any other: nobody handles it.
    EXPECT_FALSE(f.board.ExecuteCommand("walk", 1, {"x", "delactor"}, out));
    EXPECT_NE(f.board.FindActor(1), nullptr);
    EXPECT_EQ(f.host.released, (std::vector<int>{150, 2}));
}

TEST(DashBoardTest, ExecutorsAreAskedInOrderUntilOneHandlesTheCommand)
{
    PetBoard f;
    std::vector<std::string> log;
    auto* first = new RecordingExecutor("command", &log);
    f.board.AddExecutor(first);
    f.board.AddExecutor(new RecordingExecutor("acceptnewfriend", &log));
    // Adding the same executor again has no effect. Otherwise the unhandled "smile" below would
    // leave three log entries instead of two.
    f.board.AddExecutor(first);
    std::string out;
    EXPECT_TRUE(f.board.ExecuteCommand("acceptnewfriend", 1, {"a", "b", "c"}, out));
    EXPECT_EQ(out, "done by acceptnewfriend");
    EXPECT_EQ(log, (std::vector<std::string>{"command:acceptnewfriend@1", "acceptnewfriend:acceptnewfriend@1"}));
    log.clear();
    EXPECT_TRUE(f.board.ExecuteCommand("command", 1, {"shop"}, out));
    // The first executor handled the command, so the second was never asked.
    EXPECT_EQ(log, std::vector<std::string>{"command:command@1"});
    log.clear();
    EXPECT_FALSE(f.board.ExecuteCommand("smile", 2, {}, out));
    EXPECT_EQ(log.size(), 2u);
}

TEST(DashBoardTest, FiltersAreReplacedDeletedOrForgotten)
{
    PetBoard f;
    bool firstDeleted = false;
    bool secondDeleted = false;
    f.board.SetEventFilter(new RecordingFilter(false, &firstDeleted));
    auto* second = new RecordingFilter(true, &secondDeleted);
    // Setting a new filter deletes the one before it, so the board owns the filter it holds.
    f.board.SetEventFilter(second);
    EXPECT_TRUE(firstDeleted);
    EXPECT_NE(f.ElapsedOf("gesture"), -2);
    // ResetFilter lets go of the filter without deleting it. Ownership returns to the caller,
    // which must delete it.
    EXPECT_TRUE(f.board.ResetFilter());
    EXPECT_FALSE(secondDeleted);
    delete second;

    bool thirdDeleted = false;
    f.board.SetEventFilter(new RecordingFilter(true, &thirdDeleted));
    // The flag is declared after the board and would be gone before the board's destructor runs,
    // so the filter has to be deleted here.
    f.board.Clear();
    EXPECT_TRUE(thirdDeleted);
}

TEST(DashBoardTest, OnlyTheExactReturnTagTranslates)
{
    PetBoard f;
    // The second text is the expected result, and an empty one also means that the call must
    // return false. A failed translation empties the result, which starts as "x".
    const std::pair<const char*, const char*> cases[] = {
        {"<RT>", "<BR>"}, {"<rt>", ""}, {"<RT >", ""}, {" <RT>", ""}, {"<BR>", ""}, {"", ""},
    };
    for (const auto& c : cases) {
        std::string out = "x";
        EXPECT_EQ(f.board.TranslateTag(c.first, out), *c.second != '\0') << c.first;
        EXPECT_EQ(out, c.second) << c.first;
    }
}

TEST(DashBoardTest, LearnedWordsTranslateTextAndSaveToDict)
{
    PetBoard f;
    f.host.control.words.LoadText("Xhello=12\nXworld=7\n");
    // Learned texts are keyed by word ids in ascending order. "hello|world" yields 12 and 7, which
    // must be sorted to 7 and 12 before the lookup, so both word orders find the same text.
    f.host.words.learned[{7, 12}] = "hi there";

    EXPECT_EQ(f.board.TranslateText("hello|world", "fallback"), "hi there");
    EXPECT_EQ(f.board.TranslateText("world hello", "fallback"), "hi there");
    // The word is in the table, but id 12 alone was never learned.
    EXPECT_EQ(f.board.TranslateText("hello", "fallback"), "fallback");
    LogCapture capturedLog;
    EXPECT_EQ(f.board.TranslateText("hello|moon", "fallback"), "fallback");
    std::string out;
    // One unknown word stops the whole save, though the command still counts as handled.
    EXPECT_TRUE(f.board.ExecuteCommand("savetodict", 1, {"hello moon", "nope"}, out));
    const std::string log = capturedLog.Take();
    EXPECT_NE(log.find("[WORDTABLE] moon not found in word table\n"), std::string::npos);
    EXPECT_TRUE(f.host.words.saved.empty());

    EXPECT_TRUE(f.board.ExecuteCommand("savetodict", 1, {"world|hello", "my word"}, out));
    ASSERT_EQ(f.host.words.saved.size(), 1u);
    EXPECT_EQ(f.host.words.saved[0].first, "my word");
    EXPECT_EQ(f.host.words.saved[0].second, (std::vector<int32_t>{7, 12}));

    // The base board and a board without a host keep the default.
    DashBoard alone(nullptr);
    EXPECT_EQ(alone.TranslateText("hello|world", "fallback"), "fallback");
    // This board shares the host that holds the learned words and still returns the default.
    DashBoardNet net(&f.host);
    EXPECT_EQ(net.TranslateText("hello|world", "fallback"), "fallback");
}

TEST(DashBoardTest, ActorTableAndNpcActorsOfThePetBoard)
{
    PetBoard f;
    for (int actor = 0; actor < 3; ++actor) {
        ASSERT_NE(f.board.FindActor(actor), nullptr);
        EXPECT_EQ(f.board.GetActorId(actor), 0);
        EXPECT_EQ(f.board.GetActorModel(actor), 1);
    }
    f.board.SetActorId(1, 555);
    // Setting the id of an actor without a slot is ignored and creates no slot.
    f.board.SetActorId(7, 9);
    EXPECT_EQ(f.board.GetActorId(1), 555);
    EXPECT_EQ(f.board.FindActor(7), nullptr);
    f.board.AddNpcActor(150);
    EXPECT_EQ(f.board.GetActorId(150), 150);
    EXPECT_EQ(f.board.FindActor(150)->secondId, 150);

    DashBoardNet net(&f.host);
    // Without a slot, 150 stands for itself while 5 gives 0.
    EXPECT_EQ(net.GetActorId(150), 150);
    EXPECT_EQ(net.GetActorId(5), 0);
    EXPECT_EQ(net.GetActorModel(5), 0);
    EXPECT_EQ(net.GetActorId(1), 0);
    f.board.CopyActorsTo(net);
    EXPECT_EQ(net.GetActorId(1), 555);
    // "delactor" on a buddy's board erases the slot of the pet's board.
    std::string out;
    EXPECT_TRUE(net.ExecuteCommand("x", 150, {"delactor"}, out));
    EXPECT_EQ(f.board.FindActor(150), nullptr);
}

TEST(DashBoardTest, ABuddysBoardLeavesTheVariableCommandsToItsExecutors)
{
    FakeHost host;
    DashBoardNet net(&host);
    std::string out;
    for (const char* command : {"getvar", "savetovar", "savetodict"})
        EXPECT_FALSE(net.ExecuteCommand(command, 2, {"a", "b"}, out)) << command;
    EXPECT_TRUE(net.GetVars().empty());
    EXPECT_EQ(net.NextEvent(), nullptr);
    EXPECT_EQ(net.EventCount(), 0);
    // The event lives on the stack, so this board may report success but must neither keep nor
    // delete it.
    ScriptVal event;
    EXPECT_TRUE(net.AddEvent(&event));
}

}  // namespace
