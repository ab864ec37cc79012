// The UI-update mix-in of a window. Nothing of the program updates menus or tool bars through it,
// so it keeps no state; a class declares its (empty) map with BEGIN_UPDATE_UI_MAP and
// END_UPDATE_UI_MAP.
#pragma once

#include <windows.h>

namespace WTL {

struct _AtlUpdateUIMap {
    WORD m_nID;
    WORD m_wType;
};

template <class T>
class CUpdateUI {
public:
    BOOL UIUpdateChildWindows(BOOL /*bForceUpdate*/ = FALSE) { return TRUE; }
};

}  // namespace WTL

#define BEGIN_UPDATE_UI_MAP(thisClass)                  \
    static const WTL::_AtlUpdateUIMap* GetUpdateUIMap() \
    {                                                   \
        static const WTL::_AtlUpdateUIMap theMap[] = {
#define END_UPDATE_UI_MAP()      \
    {                            \
        static_cast<WORD>(-1), 0 \
    }                            \
    }                            \
    ;                            \
    return theMap;               \
    }

#ifndef _WTL_NO_AUTOMATIC_NAMESPACE
using namespace WTL;
#endif
