#include "im/CDialogTest.h"

#include "foundation/core/Log.h"

namespace {

class NoHost : public CDialogTest::Host {
public:
    TalkScriptDb* Database() override { return nullptr; }
    void Rebuild() override {}
    bool Run(const TlkScriptEntry&) override { return false; }
};

}  // namespace

CDialogTest::Host& CDialogTest::ProgramHost()
{
    static NoHost links;
    return links;
}

// A window-free build has no dialogs.
INT_PTR CDialogTest::DoModal(HWND)
{
    Log(LogLevel::kInfo, LogTag::kIm, ConsoleColor::kDefault, "CDialogTest: no windows in this build\n");
    return 0;
}
