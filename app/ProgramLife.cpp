#include "app/ProgramLife.h"

#include <commctrl.h>
#include <objbase.h>

#include <cstdlib>
#include <ctime>

#include "app/AppMessages.h"
#include "app/PageBehaviorProgram.h"
#include "app/RunClient.h"
#include "foundation/script/KalventLink.h"
#include "outside/atlwtl/CAppModule.h"
#include "outside/htmlayout/HtmlayoutApi.h"
#include "ui/HtmlWindowSupport.h"
#include "ui/PageBehaviors.h"

// Each program defines its module object beside its entry point.
extern WTL::CAppModule _Module;

namespace {

// The registered messages come first (their initialiser runs in its own unit); the random
// generator is seeded once for the whole run.
const bool gSeeded = (GetAppMessages(), std::srand(static_cast<unsigned>(std::time(nullptr))), true);

const char kMasterCss[] =
    "marked {display-model: inline-inside;display: inline;background-color: lime;}"
    "checkbox {display-model: block-inside;display: inline-block;style-set: \"std-checkbox\"}"
    "panel {display-model: block-inside;display: block;}"
    "note {display-model: inline-inside;display: block;}";

}  // namespace

int RunProgram(HINSTANCE instance, const char* commandLine, int showCommand)
{
    (void)gSeeded;
    CoInitialize(nullptr);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_COOL_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    _Module.Init(nullptr, instance);
    // The HTML windows add their message filters to the loops this module keeps.
    SetHtmlWindowModule(&_Module);
    // The program's page behaviours are in the engine's list, with the shell behind them, before
    // any page loads.
    RegisterPageBehaviors();
    static PageBehaviorProgram behaviorLink;
    SetPageBehaviorHost(&behaviorLink);
    HTMLayoutAppendMasterCSS(reinterpret_cast<LPCBYTE>(kMasterCss), sizeof kMasterCss - 1);
    // Bound at start, as an imported library would be: a missing DLL shows on the log at once.
    KalventLink::Get();
    HMODULE richEdit = LoadLibraryA("RICHED32.DLL");

    const int result = RunClient(commandLine, showCommand);

    if (richEdit != nullptr)
        FreeLibrary(richEdit);
    SetPageBehaviorHost(nullptr);
    SetHtmlWindowModule(nullptr);
    _Module.Term();
    CoUninitialize();
    return result;
}
