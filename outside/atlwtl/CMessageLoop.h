// The message loop of a UI thread. Before a message is dispatched it is offered to the registered
// message filters, the filter registered last first; the first filter that returns TRUE eats it
// (it is neither translated nor dispatched). When the queue runs empty the idle handlers run once,
// and again after the next message that counts as activity (not a mouse move, paint or system
// timer). Filters and idle handlers may unregister themselves, or others, while they run.
#pragma once

#include <windows.h>

#include <vector>

namespace WTL {

class CMessageFilter {
public:
    virtual BOOL PreTranslateMessage(MSG* pMsg) = 0;
};

class CIdleHandler {
public:
    virtual BOOL OnIdle() = 0;
};

class CMessageLoop {
public:
    CMessageLoop() = default;
    virtual ~CMessageLoop() = default;
    CMessageLoop(const CMessageLoop&) = delete;
    CMessageLoop& operator=(const CMessageLoop&) = delete;

    // Registering twice keeps one registration.
    BOOL AddMessageFilter(CMessageFilter* pMessageFilter);
    // FALSE when the filter was not registered.
    BOOL RemoveMessageFilter(CMessageFilter* pMessageFilter);
    BOOL AddIdleHandler(CIdleHandler* pIdleHandler);
    BOOL RemoveIdleHandler(CIdleHandler* pIdleHandler);

    // Runs until WM_QUIT and returns its exit code.
    int Run();

    static BOOL IsIdleMessage(MSG* pMsg);

    // Offers the message to the filters; TRUE when one ate it.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Runs the idle handlers; the result says whether more idle work is wanted (never).
    virtual BOOL OnIdle(int nIdleCount);

    MSG m_msg = {};

protected:
    std::vector<CMessageFilter*> m_aMsgFilter;
    std::vector<CIdleHandler*> m_aIdleHandler;
};

}  // namespace WTL

#ifndef _WTL_NO_AUTOMATIC_NAMESPACE
using namespace WTL;
#endif
