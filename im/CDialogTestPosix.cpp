#include "im/CDialogTest.h"

#include <cstdio>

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
    std::printf("[IM] CDialogTest: no windows in this build\n");
    std::fflush(stdout);
    return 0;
}
