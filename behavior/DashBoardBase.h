// The behaviour dashboard: so far only the filter that may hold events back and the executors of
// talk-script lines.
#pragma once

#include <string>
#include <vector>

class ScriptVal;

class DashBoardBase {
public:
    class EventFilter {
    public:
        virtual ~EventFilter() = default;
        // True: the event may be queued.
        virtual bool Check(const ScriptVal& event) = 0;
    };

    class Executor {
    public:
        virtual ~Executor() = default;
        // True when the line (its word, the kind of its actor's pet, its arguments) was executed.
        virtual bool Execute(const std::string& word, int actor, const std::vector<std::string>& arguments,
                             std::string& result) = 0;
    };
};
