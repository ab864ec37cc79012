// A hidden window of its own for any object, so that it can own window timers and receive posted
// messages on the UI thread. The window procedure finds the object through the window's user
// data and hands every message to OnMessage.
#pragma once

#include <windows.h>

// Window class and title of every object window.
inline constexpr char kWndObjectClass[] = "WndObjectClass";

// Attempts of a retried post before the message is given up.
inline constexpr int kPostMessageTries = 100;

class WndObject {
public:
    WndObject() = default;
    WndObject(const WndObject&) = delete;
    WndObject& operator=(const WndObject&) = delete;

    // Style (which 0) and extended style (which 1) of the window: 0 and 0, a never-shown
    // overlapped window.
    virtual int GetStyle(int which);
    virtual void OnTimer(int id);
    virtual void OnPaint(WPARAM wParam);
    // Every message of the window; true when consumed, with *result as the procedure's result.
    // The default forwards WM_TIMER and WM_PAINT and reports every message as not consumed.
    virtual bool OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual ~WndObject();

    // Creates the window under `parent` (the desktop when null); a second call keeps the first
    // window. True when the object has a window.
    bool Create(HWND parent);
    // Detaches the object from its window first, so that nothing of the teardown reaches it.
    void Destroy();

    UINT_PTR SetTimer(UINT id, UINT milliseconds);
    bool KillTimer(UINT id);
    void SetText(const char* text);
    // Posts to the object's own window, retried as PostMessageRetry retries.
    bool PostMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    HWND GetHwnd() const { return hwnd_; }

private:
    HWND hwnd_ = nullptr;
};

// PostMessageA up to kPostMessageTries times in a row; false when every attempt failed and the
// message is lost. Safe from any thread.
bool PostMessageRetry(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
