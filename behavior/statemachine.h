// The table-driven state machine of the program's kit and the binder of its transition actions.
// Every talk script is compiled into one machine (states are ints, messages strings); a transition
// runs a member function of its owner with an argument bound when the transition was added.
#pragma once

#include <map>
#include <memory>

namespace fund {

// Calls (object->*member)(copy of the bound argument, parameter value).
template <class Class, class Member, class Argument>
class BindMember1 {
public:
    BindMember1(Class* object, Member member, const Argument& argument)
        : object_(object), member_(member), argument_(argument)
    {
    }

    template <class Param>
    void operator()(const Param& value) const
    {
        (object_->*member_)(Argument(argument_), value);
    }

private:
    Class* object_;
    Member member_;
    Argument argument_;
};

namespace flowcontrol {

// The two integer options select nothing; they are kept for the users that name them.
template <class Action, class State, class Param, class Message, int option1 = 0, int option2 = 0>
class statemachine {
public:
    // One transition: its target and, optionally, the action run when it is taken.
    class msg {
    public:
        msg(const Action* action, State target) : hasAction(action ? 1 : 0), target(target)
        {
            if (action)
                this->action = std::make_unique<Action>(*action);
        }
        msg(const msg& other) : msg(other.action.get(), other.target) {}
        virtual ~msg() = default;

        int hasAction;
        std::unique_ptr<Action> action;
        State target;
    };

    class state {
    public:
        state() = default;
        state(const state& other) : messages(other.messages)
        {
            if (other.defaultTransition)
                defaultTransition = std::make_unique<msg>(*other.defaultTransition);
        }
        virtual ~state() = default;

        std::unique_ptr<msg> defaultTransition;
        std::map<Message, msg> messages;
    };

    // An entry of the table consulted when the current state knows neither the message nor a default.
    struct anystate {
        Action action;
        bool hasTarget;
        State target;
    };

    // Process results.
    enum { kMoved = 0, kEnded = 1, kNoMatch = 2 };

    statemachine(State initial, State end) : end_(end), initial_(initial), current_(initial) {}
    virtual ~statemachine() = default;

    // Adds from --message--> target; a message the state already has keeps its first transition.
    void AddTransition(const State& from, const Message& message, const State& target, const Action& action)
    {
        states_[from].messages.emplace(message, msg(&action, target));
    }
    // The transition taken for any message the state has no entry for; replaces an earlier one.
    void SetDefaultTransition(const State& from, const State& target, const Action& action)
    {
        states_[from].defaultTransition = std::make_unique<msg>(&action, target);
    }
    void SetDefaultTarget(const State& from, const State& target)
    {
        states_[from].defaultTransition = std::make_unique<msg>(nullptr, target);
    }
    void AddAnyStateTransition(const Message& message, const Action& action, bool hasTarget, const State& target)
    {
        anyState_.emplace(message, anystate{action, hasTarget, target});
    }

    // Takes the current state's transition for the message (else its default transition, else the
    // any-state entry): the state moves first, then the action runs, so an action that calls back
    // sees the new state. kEnded when the machine now stands in the end state, kNoMatch when
    // nothing matched (the state is unchanged).
    int Process(const Message& message)
    {
        auto found = states_.find(current_);
        if (found != states_.end()) {
            state& s = found->second;
            auto transition = s.messages.find(message);
            const msg* taken = transition != s.messages.end() ? &transition->second : s.defaultTransition.get();
            if (taken) {
                current_ = taken->target;
                if (taken->hasAction && taken->action)
                    (*taken->action)(param_);
                return current_ == end_ ? kEnded : kMoved;
            }
        }
        auto any = anyState_.find(message);
        if (any == anyState_.end())
            return kNoMatch;
        if (any->second.hasTarget)
            current_ = any->second.target;
        any->second.action(param_);
        return current_ == end_ ? kEnded : kMoved;
    }

    // Empties both tables and goes back to the initial state.
    void Reset()
    {
        states_.clear();
        anyState_.clear();
        current_ = initial_;
    }

    // A deep copy of the state table standing in the initial state, with no any-state entries.
    virtual std::unique_ptr<statemachine> Clone() const
    {
        auto copy = std::make_unique<statemachine>(initial_, end_);
        copy->states_ = states_;
        copy->param_ = param_;
        return copy;
    }

    State GetCurrentState() const { return current_; }
    State GetInitialState() const { return initial_; }
    State GetEndState() const { return end_; }
    void SetParam(const Param& value) { param_ = value; }

private:
    State end_;
    State initial_;
    State current_;
    std::map<State, state> states_;
    std::map<Message, anystate> anyState_;
    Param param_{};
};

}  // namespace flowcontrol
}  // namespace fund
