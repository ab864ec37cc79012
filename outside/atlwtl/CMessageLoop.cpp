/*
 * Pumps a thread's messages and keeps the lists of filters and idle handlers, which it does not
 * own. Run does idle work while the queue is empty, then takes a message, offers it to the
 * filters, and translates and dispatches it if none took it. Both lists are walked through copies,
 * so callbacks may change them.
 */
#include "outside/atlwtl/CMessageLoop.h"

#include <algorithm>

namespace WTL {

namespace {

// A pointer already listed also gives TRUE; only null is refused.
template <class T>
BOOL AddOnce(std::vector<T*>& list, T* p)
{
    if (p == NULL)
        return FALSE;
    if (std::find(list.begin(), list.end(), p) == list.end())
        list.push_back(p);
    return TRUE;
}

template <class T>
BOOL RemoveOne(std::vector<T*>& list, T* p)
{
    auto it = std::find(list.begin(), list.end(), p);
    if (it == list.end())
        return FALSE;
    list.erase(it);
    return TRUE;
}

template <class T>
bool Contains(const std::vector<T*>& list, T* p)
{
    return std::find(list.begin(), list.end(), p) != list.end();
}

}  // namespace

BOOL CMessageLoop::AddMessageFilter(CMessageFilter* pMessageFilter)
{
    return AddOnce(m_aMsgFilter, pMessageFilter);
}

BOOL CMessageLoop::RemoveMessageFilter(CMessageFilter* pMessageFilter)
{
    return RemoveOne(m_aMsgFilter, pMessageFilter);
}

BOOL CMessageLoop::AddIdleHandler(CIdleHandler* pIdleHandler)
{
    return AddOnce(m_aIdleHandler, pIdleHandler);
}

BOOL CMessageLoop::RemoveIdleHandler(CIdleHandler* pIdleHandler)
{
    return RemoveOne(m_aIdleHandler, pIdleHandler);
}

int CMessageLoop::Run()
{
    BOOL bDoIdle = TRUE;
    int nIdleCount = 0;
    for (;;) {
        // Peeking leaves the message for GetMessage below. OnIdle here returns FALSE, ending the
        // idle work after one pass; an override that returns TRUE is called again with a higher
        // count while the queue stays empty.
        while (bDoIdle && !::PeekMessage(&m_msg, NULL, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(nIdleCount++))
                bDoIdle = FALSE;
        }
        const BOOL bRet = ::GetMessage(&m_msg, NULL, 0, 0);
        // GetMessage returns -1 on error, which must not be taken for a message or for WM_QUIT.
        if (bRet == -1)
            continue;
        if (!bRet)
            break;
        if (!PreTranslateMessage(&m_msg)) {
            ::TranslateMessage(&m_msg);
            ::DispatchMessage(&m_msg);
        }
        // Messages eaten by a filter count as activity too.
        if (IsIdleMessage(&m_msg)) {
            bDoIdle = TRUE;
            nIdleCount = 0;
        }
    }
    return static_cast<int>(m_msg.wParam);
}

BOOL CMessageLoop::IsIdleMessage(MSG* pMsg)
{
    switch (pMsg->message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_PAINT:
    case 0x0118:  // WM_SYSTIMER: the caret's blink
        return FALSE;
    default: return TRUE;
    }
}

BOOL CMessageLoop::PreTranslateMessage(MSG* pMsg)
{
    // A filter may remove itself or others (a window that closes on this message): walk a copy,
    // newest first, and skip what is no longer registered.
    const std::vector<CMessageFilter*> filters = m_aMsgFilter;
    for (auto it = filters.rbegin(); it != filters.rend(); ++it) {
        if (Contains(m_aMsgFilter, *it) && (*it)->PreTranslateMessage(pMsg))
            return TRUE;
    }
    return FALSE;
}

BOOL CMessageLoop::OnIdle(int /*nIdleCount*/)
{
    const std::vector<CIdleHandler*> handlers = m_aIdleHandler;
    for (CIdleHandler* pHandler : handlers) {
        // Checked against the live list, since an earlier handler may have removed and destroyed
        // this one.
        if (Contains(m_aIdleHandler, pHandler))
            pHandler->OnIdle();
    }
    return FALSE;
}

}  // namespace WTL
