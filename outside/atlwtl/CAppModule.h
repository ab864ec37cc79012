// The application module: a CComModule that also keeps the message loop of every UI thread,
// looked up by thread id under the module's lock.
#pragma once

#include <windows.h>

#include <map>
#include <mutex>

#include "outside/atlwtl/CComModule.h"
#include "outside/atlwtl/CMessageLoop.h"

namespace WTL {

class CAppModule : public ATL::CComModule {
public:
    HRESULT Init(ATL::_ATL_OBJMAP_ENTRY* pObjMap, HINSTANCE hInstance, const GUID* pLibID = NULL);
    void Term();

    // Registers the calling thread's loop; FALSE when the thread has one already.
    BOOL AddMessageLoop(CMessageLoop* pMsgLoop);
    // Unregisters the calling thread's loop; FALSE when it has none.
    BOOL RemoveMessageLoop();
    // The loop of the thread, or null.
    CMessageLoop* GetMessageLoop(DWORD dwThreadID = ::GetCurrentThreadId()) const;

private:
    mutable std::mutex m_lock;
    std::map<DWORD, CMessageLoop*> m_loops;
};

}  // namespace WTL

#ifndef _WTL_NO_AUTOMATIC_NAMESPACE
using namespace WTL;
#endif
