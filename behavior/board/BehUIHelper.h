// Lets windows make the pet react to what happens in them: a window stores its values on the pet's
// board ("actresult", "message", ...), then asks for the widget script of a number, which is picked
// from "uicontrol.tlk" by its conditions and queued as a behaviour.
#pragma once

class DashBoard;
class ScriptVal;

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

    explicit BehUIHelper(DashBoard& board) : board_(board) {}
    virtual ~BehUIHelper() = default;

    // The pet board's values, which the window fills before it plays a widget.
    ScriptVal* GetDashboardVars();
    // Queues the widget script whose condition holds; false when none does or it does not load.
    // The script picker and the behaviours come with the behaviour server: until then it says so
    // and plays nothing.
    bool PlayWidget(int widget);

private:
    DashBoard& board_;
};
