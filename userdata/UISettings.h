// The logged-in account's UI settings: "uisetting.ini" in its folder, read and written with the
// private-profile functions. Without a data root (or with an account name that is no folder
// name) every read gives its empty result and writes do nothing.
#pragma once

#include <string>

#include "userdata/UserDataPlaces.h"

class UISettings {
public:
    explicit UISettings(const UserDataPlaces& places) : places_(places) {}

    // The file's path, the account folder created when missing; empty when there is none.
    std::string GetUISettingPath() const;

    bool IsFloatToolEnabled() const;  // "floattool" "enable", default 0
    void SetFloatToolEnabled(bool enabled) const;
    bool GetShortcutActions(int out[5]) const;  // "shortcut" "action0".."action4", default 0
    void SetShortcutActions(const int actions[5]) const;
    int GetSendMsgKey() const;  // "chat" "sendmsgkey", default 1; -1 without a path
    void SetSendMsgKey(int key) const;

private:
    UserDataPlaces places_;
};
