// The program's thread wrapper: T supplies `unsigned ThreadMain()`, which polls `stop`. The thread
// starts suspended and is resumed; Stop sets the flag and joins.
#pragma once

#include <atomic>

#include "foundation/sys/SysThread.h"

template <class T>
class CThreadImpl {
public:
    CThreadImpl() = default;
    CThreadImpl(const CThreadImpl&) = delete;
    CThreadImpl& operator=(const CThreadImpl&) = delete;
    // T must stop the thread in its own destructor: the body runs on T's members.
    virtual ~CThreadImpl() { Stop(); }

    virtual bool Start()
    {
        stop = false;
        if (!thread_.CreateSuspended(&CThreadImpl::Proc, this))
            return false;
        suspended_ = true;
        if (thread_.Resume())
            suspended_ = false;
        return true;
    }

    virtual void Stop()
    {
        if (!thread_.HasHandle())
            return;
        stop = true;
        if (suspended_ && thread_.Resume())
            suspended_ = false;
        thread_.Join();
        thread_.Close();
    }

    bool IsThreadRunning() const { return thread_.IsRunning(); }
    bool HasThread() const { return thread_.HasHandle(); }

protected:
    std::atomic<bool> stop{false};

private:
    static unsigned Proc(void* self) { return static_cast<T*>(static_cast<CThreadImpl*>(self))->ThreadMain(); }

    SysThread thread_;
    bool suspended_ = false;
};
