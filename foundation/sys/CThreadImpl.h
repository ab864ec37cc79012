// The program's one thread wrapper, used by the data manager's trim thread, the 3D scenes and the
// game-server connections: T supplies `unsigned ThreadMain()`, which polls `stop`. The thread
// starts suspended and is resumed; Stop sets the flag and joins.
#pragma once

#include <atomic>

#include "foundation/sys/SysThread.h"

// The thread handle and whether the thread still waits to be resumed.
template <int N>
class CThreadT {
public:
    CThreadT() = default;
    virtual ~CThreadT() = default;
    CThreadT(const CThreadT&) = delete;
    CThreadT& operator=(const CThreadT&) = delete;

    // Creates the thread suspended with the object as its parameter, then resumes it.
    // A thread made before (ended or not) is waited for and forgotten first.
    bool Create(SysThread::Body procedure, void* param)
    {
        Release();
        if (!handle_.CreateSuspended(procedure, param))
            return false;
        suspended_ = true;
        if (handle_.Resume())
            suspended_ = false;
        return true;
    }

protected:
    // Resumes a thread still suspended, waits without limit for it to end and forgets it.
    void Release()
    {
        if (suspended_ && handle_.Resume())
            suspended_ = false;
        handle_.Join();
        handle_.Close();
    }

    SysThread handle_;
    bool suspended_ = false;
};

// A thread running T::ThreadMain until the stop flag is set. T stops the thread in its own
// destructor first, so the body never runs on a half-destroyed object.
template <class T>
class CThreadImpl : public CThreadT<1> {
public:
    CThreadImpl() = default;
    ~CThreadImpl() override { Stop(); }

    // False when the thread cannot be created.
    virtual bool Start()
    {
        stop.store(false, std::memory_order_release);
        return Create(&CThreadImpl::Proc, this);
    }

    // False when there is no thread; otherwise sets the flag, waits for the end and forgets it.
    virtual bool Stop()
    {
        if (!handle_.HasHandle())
            return false;
        stop.store(true, std::memory_order_release);
        Release();
        return true;
    }

    // The thread exists and has not ended.
    bool IsThreadRunning() const { return handle_.IsRunning(); }
    // A thread was made and not yet stopped (it may have ended by itself).
    bool HasThread() const { return handle_.HasHandle(); }

protected:
    bool StopRequested() const { return stop.load(std::memory_order_acquire); }

    std::atomic<bool> stop{false};

private:
    static unsigned Proc(void* self) { return static_cast<T*>(static_cast<CThreadImpl*>(self))->ThreadMain(); }
};
