// A small state machine whose states and events are names. Transitions are added one by one; each
// may carry an action that runs before the change and can veto it by returning false.
#pragma once

#include <functional>
#include <map>
#include <string>

class fsm_t {
public:
    // (from state, event, to state); false keeps the current state.
    using Action = std::function<bool(const std::string& from, const std::string& event, const std::string& to)>;
    // (current state, event) of an event that has no transition there.
    using MissingCallback = std::function<void(const std::string& state, const std::string& event)>;

    explicit fsm_t(std::string initial, MissingCallback missing = MissingCallback());

    // Adds the transition, replacing one already set for the same state and event. An empty action
    // always lets the change happen.
    void SetTransition(const std::string& from, const std::string& event, Action action, const std::string& to);
    // Runs the event in the current state. A state without any transition ignores every event
    // silently; a state that has some but not this one reports it to the missing callback. Returns
    // whether the state changed to the transition's target (also when it equals the old state).
    bool Fire(const std::string& event);

    // Back to the initial state, without any action.
    void Reset() { current_ = initial_; }

    const std::string& Current() const { return current_; }
    const std::string& Initial() const { return initial_; }
    bool IsIn(const std::string& state) const { return current_ == state; }

private:
    struct Transition {
        std::string to;
        Action action;
    };

    std::string initial_;
    std::string current_;
    std::map<std::string, std::map<std::string, Transition>> transitions_;
    MissingCallback missing_;
};
