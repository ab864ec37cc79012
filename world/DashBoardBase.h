// The behaviour dashboard's event queue: so far only the filter that may hold events back.
#pragma once

class ScriptVal;

class DashBoardBase {
public:
    class EventFilter {
    public:
        virtual ~EventFilter() = default;
        // True: the event may be queued.
        virtual bool Check(const ScriptVal& event) = 0;
    };
};
