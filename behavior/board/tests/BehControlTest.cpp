/*
 * Checks how BehControl consults its inspectors: adding a behaviour asks them in the order of
 * registration until one refuses, while a finished one is told to them all. The recording
 * inspectors share one log, so it shows both who was called and in which order.
 */
#include "behavior/board/BehControl.h"

#include <string>
#include <vector>

#include "behavior/board/tests/BoardFakes.h"
#include "testing/gtest.h"

namespace {

class RecordingInspector : public BehControl::BehInspector {
public:
    RecordingInspector(std::string name, bool answer, std::vector<std::string>* log)
        : name_(std::move(name)), answer_(answer), log_(log)
    {
    }
    bool OnBehavior(Behavior*, bool added) override
    {
        log_->push_back(name_ + (added ? " asked" : " told"));
        return answer_;
    }

private:
    std::string name_;
    bool answer_;
    std::vector<std::string>* log_;
};

TEST(BehControlTest, InspectorsAreAskedInOrderUntilOneRefuses)
{
    board_test::FakeControl control;
    std::vector<std::string> log;
    // With no inspector registered nobody can refuse, so the behaviour is let in.
    EXPECT_TRUE(control.OnAddBeh(nullptr));

    RecordingInspector yes("yes", true, &log);
    RecordingInspector no("no", false, &log);
    RecordingInspector later("later", true, &log);
    control.AddInspector(&yes);
    // The second registration has no effect: "yes" appears only once in the log.
    control.AddInspector(&yes);
    control.AddInspector(&no);
    control.AddInspector(&later);
    EXPECT_FALSE(control.OnAddBeh(nullptr));
    EXPECT_EQ(log, (std::vector<std::string>{"yes asked", "no asked"}));

    log.clear();
    // The answer does not matter here: "no" returns false, yet "later" is still told.
    control.OnBehFinished(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"yes told", "no told", "later told"}));

    log.clear();
    control.RemoveInspector(&no);
    // Removing an inspector that is already gone changes nothing.
    control.RemoveInspector(&no);
    EXPECT_TRUE(control.OnAddBeh(nullptr));
    EXPECT_EQ(log, (std::vector<std::string>{"yes asked", "later asked"}));
}

}  // namespace
