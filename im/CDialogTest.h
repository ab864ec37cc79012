// The developer's test bench for talk scripts: a modal dialog (219, "TESTBED") with every talk
// script of the database in a tree, a button that runs the selected one on the own pet and one that
// rebuilds the database. Natively there is no window.
#pragma once

#include "foundation/core/WindowTypes.h"

class TalkScriptDb;
struct TlkScriptEntry;

class CDialogTest {
public:
    enum { kDialogId = 219, kTree = 1081, kRun = 1082, kReload = 1083 };

    // What the dialog works on: the program's talk-script database and behaviour server, or a
    // test's.
    class Host {
    public:
        virtual ~Host() = default;
        virtual TalkScriptDb* Database() = 0;
        virtual void Rebuild() = 0;
        // Loads the script into a new behaviour and queues it; false when it does not compile.
        virtual bool Run(const TlkScriptEntry& script) = 0;
    };

    explicit CDialogTest(Host& links) : links_(links) {}
    // Over the active window when parent is null; IDOK or IDCANCEL.
    INT_PTR DoModal(HWND parent);

private:
    // The window-free build's dialog never opens, so never asks.
    [[maybe_unused]] Host& links_;
};
