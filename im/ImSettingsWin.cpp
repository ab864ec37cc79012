/*
 * Tells a missing value from a false one by testing existence before reading.
 */
#include "im/ImSettings.h"

#include <windows.h>

#include "foundation/sys/RegistryValue.h"

int ReadAutoAddFriendSetting()
{
    RegUtil::registry_string<bool> value("SOFTWARE\\felbix\\autoaddfriend", HKEY_LOCAL_MACHINE);
    if (!value.Exists())
        return -1;
    return value.Read() ? 1 : 0;
}
