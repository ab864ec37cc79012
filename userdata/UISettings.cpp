/*
 * Each getter and setter works out the ini path anew before its private-profile calls, so no
 * setting is cached and the file holds the only state. An empty path, checked first, means there
 * is no account folder to use. Reading can create that folder too, because the path comes from
 * MakeAccountFolder.
 */
#include "userdata/UISettings.h"

#include <windows.h>

#include <string>

std::string UISettings::GetUISettingPath() const
{
    std::string folder;
    if (!places_.MakeAccountFolder(places_.accountName, folder))
        return std::string();
    return folder + "uisetting.ini";
}

bool UISettings::IsFloatToolEnabled() const
{
    std::string path = GetUISettingPath();
    // Any nonzero number counts as enabled, though the setter writes just 1 or 0.
    return !path.empty() && GetPrivateProfileIntA("floattool", "enable", 0, path.c_str()) != 0;
}

void UISettings::SetFloatToolEnabled(bool enabled) const
{
    std::string path = GetUISettingPath();
    if (!path.empty())
        WritePrivateProfileStringA("floattool", "enable", enabled ? "1" : "0", path.c_str());
}

bool UISettings::GetShortcutActions(int out[5]) const
{
    std::string path = GetUISettingPath();
    if (path.empty())
        return false;
    // A missing key gives 0 for its slot. The early return above leaves the caller's array as it
    // was.
    for (int i = 0; i < 5; ++i) {
        std::string key = "action" + std::to_string(i);
        out[i] = static_cast<int>(GetPrivateProfileIntA("shortcut", key.c_str(), 0, path.c_str()));
    }
    return true;
}

void UISettings::SetShortcutActions(const int actions[5]) const
{
    std::string path = GetUISettingPath();
    if (path.empty())
        return;
    for (int i = 0; i < 5; ++i) {
        std::string key = "action" + std::to_string(i);
        WritePrivateProfileStringA("shortcut", key.c_str(), std::to_string(actions[i]).c_str(), path.c_str());
    }
}

int UISettings::GetSendMsgKey() const
{
    std::string path = GetUISettingPath();
    if (path.empty())
        return -1;
    return static_cast<int>(GetPrivateProfileIntA("chat", "sendmsgkey", 1, path.c_str()));
}

void UISettings::SetSendMsgKey(int key) const
{
    std::string path = GetUISettingPath();
    if (!path.empty())
        WritePrivateProfileStringA("chat", "sendmsgkey", std::to_string(key).c_str(), path.c_str());
}
