// A thread of the system (a Win32 thread in the Wine build, so it may call Win32) that is
// created suspended and resumed, joined and asked whether it still runs.
#pragma once

#include <memory>

class SysThread {
public:
    using Body = unsigned (*)(void* arg);

    SysThread();
    ~SysThread();
    SysThread(const SysThread&) = delete;
    SysThread& operator=(const SysThread&) = delete;

    // False when the thread cannot be created (then there is no handle).
    bool CreateSuspended(Body body, void* arg);
    bool Resume();
    // Waits without a time limit for the thread to end.
    void Join();
    // The thread exists and has not ended.
    bool IsRunning() const;
    bool HasHandle() const;
    // Forgets an ended (joined) thread.
    void Close();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};
