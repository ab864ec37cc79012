// The user's presence as the pets see it: there and free, busy with an activity, away from the
// computer. A table-driven machine; every change is told to the behaviour server's host, and every
// transition of the table installs an event filter on the event board, so that in some states only
// the more important events reach the pet.
#pragma once

#include <functional>

#include "behavior/board/DashBoardBase.h"
#include "behavior/statemachine.h"
#include "common/packet/CKeyVal.h"

class IMPresenceMgr {
public:
    enum FSM_STATE : int {
        kStart = 0,
        kLive = 1,
        kWork = 2,
        kGame = 3,
        kTravel = 4,
        kPK = 5,
        kAway = 6,
        kEnd = 7,
    };
    // 1 begin, 11 idle timeout, 12 input again, 13 end; the others move between the activities.
    enum FSM_MSG : int {
        kMsgBegin = 1,
        kMsgIdle = 11,
        kMsgInput = 12,
        kMsgEnd = 13,
    };

    // Lets through only the events a state cares about: at least priority 30 while travelling,
    // 50 while working, everything elsewhere.
    class EventFilter : public DashBoardBase::EventFilter {
    public:
        explicit EventFilter(int state) : state_(state) {}
        bool Check(const ScriptVal& event) override;
        int State() const { return state_; }

    private:
        int state_;
    };

    // Where the changes go: the behaviour server's host and its event board.
    class Host {
    public:
        virtual void OnPresenceChanged(int oldState, int newState, int message) = 0;
        // Takes the filter (null: none) and deletes the one installed before.
        virtual void SetEventFilter(DashBoardBase::EventFilter* filter) = 0;

    protected:
        ~Host() = default;
    };

    using Payload = Packet::CKeyVal<int>;
    using Action = std::function<void(Payload&)>;
    using Machine = fund::flowcontrol::statemachine<Action, FSM_STATE, Payload, FSM_MSG>;

    // In the start state. Without a host the changes are told to nobody.
    explicit IMPresenceMgr(Host* host = nullptr);
    IMPresenceMgr(const IMPresenceMgr&) = delete;
    IMPresenceMgr& operator=(const IMPresenceMgr&) = delete;

    // Runs the message; a change of state is told to the host with (old, new, message). Always
    // true.
    bool Post(int message);
    // Whether the state may follow the current one.
    bool CanGoTo(int state) const;
    FSM_STATE GetState() const { return machine_.GetCurrentState(); }

private:
    void InstallEventFilter(Payload& payload);
    Host& TheHost();

    Host* host_;
    Machine machine_;
};
