#include "im/CDialogTest.h"

#include "foundation/core/Log.h"

namespace {

class NoLinks : public CDialogTest::Links {
public:
    TalkScriptDb* Database() override { return nullptr; }
    void Rebuild() override {}
    bool Run(const TlkScriptEntry&) override { return false; }
};

}  // namespace

CDialogTest::Links& CDialogTest::ProgramLinks()
{
    static NoLinks links;
    return links;
}

// A window-free build has no dialogs.
INT_PTR CDialogTest::DoModal(HWND)
{
    Log(LogLevel::kInfo, LogTag::kIm, ConsoleColor::kDefault, "CDialogTest: no windows in this build\n");
    return 0;
}
