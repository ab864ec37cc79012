// The keys of the system value table and how the configuration step fills it.
#pragma once

#include <string>

class ScriptValInt;

enum SystemValueKey : int {
    kSysUserFolder = 0,      // root + profile + '\'
    kSysRootFolder = 1,      // application data + "felbix\"
    kSysDataFolder = 2,      // program + "data\"
    kSysSystemFolder = 3,    // program + "system\"
    kSysProfileFolder = 4,   // user + "PROFILE\"
    kSysCacheFolder = 5,     // user + "CACHE\"
    kSysWordAttrFile = 6,    // "wordattr.htm"
    kSysEventBoardFile = 7,  // user + "UWDAT.dat"
    kSysContextFile = 8,     // user + "Context.dat"
    kSysSecondFolder = 9,    // never set: readers get an empty text
    kSysBubbleFloat = 10,    // never set: readers get 0.0
    kSysHelperInt = 11,      // never set: readers get 6
    kSysGestureFile = 14,    // "gesture.ml"
    kSysTrayMenuFile = 15,
    kSysRightMenuFile = 16,
    kSysRightMenu2File = 17,
    kSysBuddyMenuFile = 18,
    kSysPlayMenuFile = 19,
    kSysCacheLimitMb = 20,     // 100
    kSysAutoAwayMinutes = 21,  // 5
    kSysFirstMenuFile = 22,
};

// Fills the table in the configuration step's order. `appData` and `program` end with '\'; the
// root is appData + "felbix\", the user folder root + profile + '\'.
void FillSystemValues(ScriptValInt& table, const std::string& appData, const std::string& program,
                      const std::string& profile);
