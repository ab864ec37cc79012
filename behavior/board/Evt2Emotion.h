// The event table: per event name its priority, its insertion mode and what it does to the pet's
// five emotion tallies ("sad", "smile", "angry", "mild", "boring"). Every event taken from the
// pet's board moves the tallies, and the largest names the pet's mood, the board value "emotion".
#pragma once

#include <map>
#include <string>

class ScriptVal;

struct EventDef {
    std::string name;
    int evtprio = 0;
    int evtaddtype = 0;
    int sad = 0;
    int smile = 0;
    int angry = 0;
    int mild = 0;
    int boring = 0;
};

class Evt2Emotion {
public:
    virtual ~Evt2Emotion() = default;

    // Inserts the row under the name, replacing one that is there.
    void Add(const std::string& name, const EventDef& row);
    // A copy of the row; for an unknown name a row with an empty name and zeros.
    EventDef Find(const std::string& name) const;

private:
    std::map<std::string, EventDef> rows_;
};

// Tallies above this are all halved.
constexpr int kEmotionTallyLimit = 400;

// Adds the row's changes to the tallies kept as ints in `context` (a missing one is 0), halves all
// five when the largest passes the limit, stores them back and returns the name of the dominant
// emotion: the largest tally, the first of "sad", "smile", "angry", "boring", "mild" on a tie.
// The dominant one is chosen before halving, so two tallies that halving makes equal keep the
// larger one dominant.
std::string UpdateEmotionTallies(ScriptVal& context, const EventDef& row);
