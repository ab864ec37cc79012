// The buddy list's view of the roster: told when the roster map changed and when a buddy's
// presence updated its card.
#pragma once

class roster_handler_t {
public:
    virtual ~roster_handler_t() = default;
    virtual void OnRosterChanged() = 0;
    virtual void OnPresenceChanged() = 0;
};
