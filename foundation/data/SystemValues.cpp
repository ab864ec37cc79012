/*
 * Fills the system value table with folders, file names and two numbers. The paths are built by
 * plain joining from the two base folders and the profile name, so the separators must already be
 * in place.
 */
#include "foundation/data/SystemValues.h"

#include "foundation/script/ScriptValInt.h"

void FillSystemValues(ScriptValInt& table, const std::string& appData, const std::string& program,
                      const std::string& profile)
{
    // With appData "C:\A\" and profile "me", `user` becomes `root` followed by "me\", and the
    // cache folder is that plus "CACHE\".
    const std::string root = appData + "felbix\\";
    const std::string user = root + profile + "\\";
    table.SetString(kSysRootFolder, root);
    table.SetString(kSysSystemFolder, program + "system\\");
    table.SetString(kSysUserFolder, user);
    table.SetString(kSysDataFolder, program + "data\\");
    table.SetString(kSysCacheFolder, user + "CACHE\\");
    table.SetString(kSysProfileFolder, user + "PROFILE\\");
    table.SetString(kSysEventBoardFile, user + "UWDAT.dat");
    table.SetString(kSysContextFile, user + "Context.dat");
    // From here on the file names carry no folder; whoever reads them has to supply one.
    table.SetString(kSysWordAttrFile, "wordattr.htm");
    table.SetString(kSysGestureFile, "gesture.ml");
    table.SetString(kSysTrayMenuFile, "traymenu.txt");
    table.SetString(kSysFirstMenuFile, "firstmenu.txt");
    table.SetString(kSysRightMenuFile, "rmenu.txt");
    table.SetString(kSysRightMenu2File, "rmenu2.txt");
    table.SetString(kSysBuddyMenuFile, "buddymenu.txt");
    table.SetString(kSysPlayMenuFile, "playmenu.txt");
    table.SetInt(kSysCacheLimitMb, 100);
    table.SetInt(kSysAutoAwayMinutes, 5);
}
