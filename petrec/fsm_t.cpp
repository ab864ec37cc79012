/*
 * Looks an event up in a two-level table, by state and then by event, and moves current_ only once
 * the action has agreed.
 */
#include "petrec/fsm_t.h"

#include <utility>

fsm_t::fsm_t(std::string initial, MissingCallback missing)
    : initial_(std::move(initial)), current_(initial_), missing_(std::move(missing))
{
}

void fsm_t::SetTransition(const std::string& from, const std::string& event, Action action, const std::string& to)
{
    // Only from gets a row; a state used just as a target still ignores events silently.
    transitions_[from][event] = Transition{to, std::move(action)};
}

bool fsm_t::Fire(const std::string& event)
{
    const auto state = transitions_.find(current_);
    if (state == transitions_.end())
        return false;
    const auto found = state->second.find(event);
    if (found == state->second.end()) {
        if (missing_)
            missing_(current_, event);
        return false;
    }
    // Copied: the action may set transitions or fire further events, which would invalidate a
    // reference into the table.
    const Transition transition = found->second;
    // Copied too, since a nested Fire may change current_ while the action still uses from.
    const std::string from = current_;
    if (transition.action && !transition.action(from, event, transition.to))
        return false;
    // Assigned last, so it replaces any state a nested Fire reached.
    current_ = transition.to;
    return true;
}
