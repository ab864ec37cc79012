// Thread wrappers of the game-server connections: a thread created suspended, resumed at once, and
// stopped by a flag and a join. The system thread itself is the program's SysThread (Win32 threads
// in the program, POSIX threads in the native test build).
#pragma once

#include "foundation/sys/SysThread.h"

#include <atomic>

namespace PublicLib {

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
        if (suspended_) {
            handle_.Resume();
            suspended_ = false;
        }
        handle_.Join();
        handle_.Close();
    }

    SysThread handle_;
    bool suspended_ = false;
};

// A thread running T::Run until the stop flag is set. Derived classes call Stop() first in their
// own destructor, so the thread never sees a half-destroyed object.
template <class T>
class CThreadImpl : public CThreadT<1> {
public:
    CThreadImpl() = default;
    ~CThreadImpl() override { Stop(); }

    virtual bool Start()
    {
        stop_.store(false, std::memory_order_release);
        return Create(&CThreadImpl::ThreadProc, this);
    }

    // False when there is no thread; otherwise sets the flag, waits for the end and forgets it.
    virtual bool Stop()
    {
        if (!handle_.HasHandle())
            return false;
        stop_.store(true, std::memory_order_release);
        Release();
        return true;
    }

    bool IsRunning() const { return handle_.IsRunning(); }

protected:
    bool StopRequested() const { return stop_.load(std::memory_order_acquire); }

private:
    static unsigned ThreadProc(void* param)
    {
        return static_cast<T*>(static_cast<CThreadImpl*>(param))->Run();
    }

    std::atomic<bool> stop_{false};
};

}  // namespace PublicLib
