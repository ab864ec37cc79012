/*
 * Keeps one loop pointer per thread id beside the base module's state, and takes m_lock around
 * each use of the map. The loops are not owned here, so a thread must remove its loop before
 * destroying it.
 */
#include "outside/atlwtl/CAppModule.h"

namespace WTL {

HRESULT CAppModule::Init(ATL::_ATL_OBJMAP_ENTRY* pObjMap, HINSTANCE hInstance, const GUID* pLibID)
{
    return ATL::CComModule::Init(pObjMap, hInstance, pLibID);
}

void CAppModule::Term()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_loops.clear();
    }
    ATL::CComModule::Term();
}

BOOL CAppModule::AddMessageLoop(CMessageLoop* pMsgLoop)
{
    if (pMsgLoop == NULL)
        return FALSE;
    std::lock_guard<std::mutex> guard(m_lock);
    // emplace leaves an existing entry alone, so a second loop for the same thread is refused and
    // the first stays registered.
    return m_loops.emplace(::GetCurrentThreadId(), pMsgLoop).second;
}

BOOL CAppModule::RemoveMessageLoop()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_loops.erase(::GetCurrentThreadId()) != 0;
}

CMessageLoop* CAppModule::GetMessageLoop(DWORD dwThreadID) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_loops.find(dwThreadID);
    return it != m_loops.end() ? it->second : NULL;
}

}  // namespace WTL
