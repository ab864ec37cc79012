#include "app/UserMessages.h"

#include <windows.h>

#include "app/UIHelper.h"
#include "foundation/script/ScriptValInt.h"
#include "foundation/sys/SysUtil.h"
#include "foundation/data/SystemValues.h"
#include "app/DesktopFace.h"
#include "app/Neighbours.h"
#include "behavior/BehaviorFace.h"
#include "im/IMFace.h"

namespace {

// The section names are the file's own (GBK, as every narrow literal here).
constexpr char kErrorSection[] = "提示信息";
constexpr char kTipSection[] = "TIPS";
constexpr char kMessageFile[] = "ERRORMSG.ini";

std::string ReadIni(const std::string& file, const char* section, const char* key)
{
    char value[255] = {};
    GetPrivateProfileStringA(section, key, "", value, sizeof(value), file.c_str());
    return value;
}

// The data folder of the system value table; beside the program before the table is filled.
std::string DataFolder()
{
    const std::string fallback = GetExeDir() + "data\\";
    if (ScriptValInt* values = Neighbours::Desktop().SystemValues())
        return values->GetString(kSysDataFolder, fallback.c_str());
    return fallback;
}

}  // namespace

int ShowErrorMessage(const char* key)
{
    if (key == nullptr || *key == '\0')
        return 0;
    // Error boxes may come before the table is filled: always the program's own data folder.
    ShowMessageText(ReadIni(GetExeDir() + "data\\" + kMessageFile, kErrorSection, key).c_str());
    return lstrlenA(key);
}

void ShowMessageText(const char* text)
{
    Neighbours::IM().ShowMessage(text, GetActiveWindow());
}

std::string GetTipText(const char* key)
{
    if (key == nullptr)
        return std::string();
    return ReadIni(DataFolder() + kMessageFile, kTipSection, key);
}

bool ShowPetMessage(const char* text)
{
    return Neighbours::Behavior().ShowPetMessage(text != nullptr ? text : "");
}

void FireEvent(const std::string& event)
{
    UIHelper::FireEvent(event.c_str());
}

void FireEventArgs(const std::string& event, const std::string& arguments)
{
    UIHelper::FireEventArgs(event.c_str(), arguments.c_str());
}
