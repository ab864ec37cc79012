// Lets windows make the pet react to what happens in them: a window stores its values on the pet's
// board ("actresult", "message", ...), then asks for the widget script of a number, which is picked
// from "uicontrol.tlk" by its conditions and queued as a behaviour.
#pragma once

#include "behavior/talkdb/CPkScriptMgr.h"

class DashBoard;
class ScriptVal;
class TalkScriptDb;

class BehUIHelper {
public:
    // Widget numbers of the windows.
    enum Widget {
        kGameResult = 3,
        kJobResult = 4,
        kPkResult = 5,
        kSchoolResult = 11,
        kPkSchoolResult = 12,
        kPetMessage = 100,
    };

    // The picker's conditions read the board's values after its own variables.
    explicit BehUIHelper(DashBoard& board);
    virtual ~BehUIHelper() = default;

    // Binds the picker to "uicontrol.tlk" of the database (again after a rebuild).
    void Attach(const TalkScriptDb* db);
    // The pet board's values, which the window fills before it plays a widget.
    ScriptVal* GetDashboardVars();
    // Queues the widget script whose condition holds (priority 100, the Widget flag); false when
    // none does or it does not load.
    bool PlayWidget(int widget);

private:
    DashBoard& board_;
    CPkScriptMgr picker_;
};
