// Message maps: a class lists the messages it handles between BEGIN_MSG_MAP and END_MSG_MAP.
//
// Entries are tried in order. A handler receives bHandled set to TRUE; when it leaves it TRUE the
// search ends and its result is the message's result; when it clears it, the search goes on with
// the next entry and, when no entry takes the message, the window's default processing runs.
// Messages are compared at run time, so registered message numbers held in variables work as
// entries. ALT_MSG_MAP(n) opens an alternate map, used for windows that hand their messages to
// another object (a subclassed child, see CContainedWindowT).
#pragma once

#include <windows.h>
#include <olectl.h>

namespace ATL {

class CMessageMap {
public:
    virtual BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                                      DWORD dwMsgMapID) = 0;
};

}  // namespace ATL

#define BEGIN_MSG_MAP(theClass)                                                                     \
public:                                                                                             \
    BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult, \
                              DWORD dwMsgMapID = 0)                                                 \
    {                                                                                               \
        BOOL bHandled = TRUE;                                                                       \
        (void)hWnd;                                                                                 \
        (void)uMsg;                                                                                 \
        (void)wParam;                                                                               \
        (void)lParam;                                                                               \
        (void)lResult;                                                                              \
        (void)bHandled;                                                                             \
        switch (dwMsgMapID) {                                                                       \
        case 0:

#define ALT_MSG_MAP(msgMapID) \
    break;                    \
    case msgMapID:

#define END_MSG_MAP() \
    break;            \
    default: break;   \
        }             \
        return FALSE; \
        }

#define ATLWTL_HANDLER_CALL(call) \
    {                             \
        bHandled = TRUE;          \
        lResult = call;           \
        if (bHandled)             \
            return TRUE;          \
    }

#define MESSAGE_HANDLER(msg, func)      \
    if (uMsg == static_cast<UINT>(msg)) \
    ATLWTL_HANDLER_CALL(func(uMsg, wParam, lParam, bHandled))

#define MESSAGE_RANGE_HANDLER(msgFirst, msgLast, func)                             \
    if (uMsg >= static_cast<UINT>(msgFirst) && uMsg <= static_cast<UINT>(msgLast)) \
    ATLWTL_HANDLER_CALL(func(uMsg, wParam, lParam, bHandled))

#define ATLWTL_COMMAND_CALL(func) \
    ATLWTL_HANDLER_CALL(func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled))

#define COMMAND_HANDLER(id, code, func)                                                                             \
    if (uMsg == WM_COMMAND && LOWORD(wParam) == static_cast<WORD>(id) && HIWORD(wParam) == static_cast<WORD>(code)) \
    ATLWTL_COMMAND_CALL(func)

#define COMMAND_ID_HANDLER(id, func)                                   \
    if (uMsg == WM_COMMAND && LOWORD(wParam) == static_cast<WORD>(id)) \
    ATLWTL_COMMAND_CALL(func)

#define COMMAND_CODE_HANDLER(code, func)                                 \
    if (uMsg == WM_COMMAND && HIWORD(wParam) == static_cast<WORD>(code)) \
    ATLWTL_COMMAND_CALL(func)

#define COMMAND_RANGE_HANDLER(idFirst, idLast, func)                                             \
    if (uMsg == WM_COMMAND && static_cast<long>(LOWORD(wParam)) >= static_cast<long>(idFirst) && \
        static_cast<long>(LOWORD(wParam)) <= static_cast<long>(idLast))                          \
    ATLWTL_COMMAND_CALL(func)

#define ATLWTL_NOTIFY_CALL(func) \
    ATLWTL_HANDLER_CALL(func(static_cast<int>(wParam), reinterpret_cast<LPNMHDR>(lParam), bHandled))

#define NOTIFY_HANDLER(id, cd, func)                                                                   \
    if (uMsg == WM_NOTIFY && reinterpret_cast<LPNMHDR>(lParam)->idFrom == static_cast<UINT_PTR>(id) && \
        reinterpret_cast<LPNMHDR>(lParam)->code == static_cast<UINT>(cd))                              \
    ATLWTL_NOTIFY_CALL(func)

#define NOTIFY_ID_HANDLER(id, func)                                                                  \
    if (uMsg == WM_NOTIFY && reinterpret_cast<LPNMHDR>(lParam)->idFrom == static_cast<UINT_PTR>(id)) \
    ATLWTL_NOTIFY_CALL(func)

#define NOTIFY_CODE_HANDLER(cd, func)                                                          \
    if (uMsg == WM_NOTIFY && reinterpret_cast<LPNMHDR>(lParam)->code == static_cast<UINT>(cd)) \
    ATLWTL_NOTIFY_CALL(func)

// Chaining: the other map is asked with the same message; when it handles it, the search ends.
#define CHAIN_MSG_MAP(theChainClass)                                                     \
    {                                                                                    \
        if (theChainClass::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, 0)) \
            return TRUE;                                                                 \
    }

#define CHAIN_MSG_MAP_MEMBER(theChainMember)                                               \
    {                                                                                      \
        if ((theChainMember).ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, 0)) \
            return TRUE;                                                                   \
    }

#define CHAIN_MSG_MAP_ALT(theChainClass, msgMapID)                                              \
    {                                                                                           \
        if (theChainClass::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, msgMapID)) \
            return TRUE;                                                                        \
    }

#define CHAIN_MSG_MAP_ALT_MEMBER(theChainMember, msgMapID)                                        \
    {                                                                                             \
        if ((theChainMember).ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, msgMapID)) \
            return TRUE;                                                                          \
    }

// Reflection: a parent sends the notifications of its controls back to the controls as OCM_*
// messages (OCM__BASE plus the message), so a control class can handle its own drawing and
// notifications. A control answers the reflected messages it does not handle with
// DEFAULT_REFLECTION_HANDLER.
#define REFLECT_NOTIFICATIONS()                                               \
    {                                                                         \
        bHandled = TRUE;                                                      \
        lResult = this->ReflectNotifications(uMsg, wParam, lParam, bHandled); \
        if (bHandled)                                                         \
            return TRUE;                                                      \
    }

#define DEFAULT_REFLECTION_HANDLER()                                         \
    if (this->DefaultReflectionHandler(hWnd, uMsg, wParam, lParam, lResult)) \
        return TRUE;
