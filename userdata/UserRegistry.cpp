/*
 * Reads and writes two string values, each through a registry_string built for the one call.
 * Automatic login is switched off by storing an empty name, automatic start by removing the value.
 */
#include "userdata/UserRegistry.h"

#include "foundation/sys/RegistryValue.h"
#include "foundation/sys/SysPath.h"

void UserRegistry::GetAutoLoginUser(std::string& out) const
{
    out = RegUtil::registry_string<std::string>(kAutoLoginPath, HKEY_LOCAL_MACHINE).Read();
}

void UserRegistry::SetAutoLoginUser(const std::string& name) const
{
    RegUtil::registry_string<std::string>(kAutoLoginPath, HKEY_LOCAL_MACHINE).Write(name);
}

void UserRegistry::SetAutoLogin(bool on) const
{
    SetAutoLoginUser(on ? places_.accountName : std::string());
}

bool UserRegistry::IsAutoRunEnabled() const
{
    // Presence alone counts; the stored launcher path is not compared with the program folder.
    return RegUtil::registry_string<std::string>(kAutoRunPath, HKEY_LOCAL_MACHINE).Exists();
}

void UserRegistry::SetAutoRun(bool on) const
{
    RegUtil::registry_string<std::string> value(kAutoRunPath, HKEY_LOCAL_MACHINE);
    // Handled before the folder check, so switching off works without a program folder.
    if (!on) {
        value.Remove();
        return;
    }
    // Without the program folder there is no launcher to name.
    std::string launcher = places_.programFolder;
    if (launcher.empty())
        return;
    AppendBackslash(launcher);
    value.Write(launcher + "start.exe");
}
