// Thread wrappers of the game-server connections: a thread created suspended, resumed at once, and
// stopped by a flag and a join. The system thread itself sits behind ThreadHandle (Win32 threads in
// the program, POSIX threads in the native test build).
#pragma once

#include <atomic>
#include <cstdint>

namespace PublicLib {

// One system thread. The procedure runs on the new thread with the given parameter.
class ThreadHandle {
public:
    using Procedure = uint32_t (*)(void* param);

    ThreadHandle() = default;
    ~ThreadHandle();
    ThreadHandle(const ThreadHandle&) = delete;
    ThreadHandle& operator=(const ThreadHandle&) = delete;

    // Creates the thread suspended; false when the system refuses.
    bool Create(Procedure procedure, void* param);
    void Resume();
    // Waits without limit for the thread to end and forgets it.
    void Join();
    bool Exists() const { return impl_ != nullptr; }
    // The thread was made and has not ended yet.
    bool IsActive() const;

    struct Impl;   // the platform's thread record

private:
    Impl* impl_ = nullptr;
};

// The thread handle and whether the thread still waits to be resumed.
template <int N>
class CThreadT {
public:
    CThreadT() = default;
    virtual ~CThreadT() = default;
    CThreadT(const CThreadT&) = delete;
    CThreadT& operator=(const CThreadT&) = delete;

    // Creates the thread suspended with the object as its parameter, then resumes it.
    bool Create(ThreadHandle::Procedure procedure, void* param)
    {
        if (!handle_.Create(procedure, param))
            return false;
        suspended_ = true;
        handle_.Resume();
        suspended_ = false;
        return true;
    }

protected:
    ThreadHandle handle_;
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
        if (!handle_.Exists())
            return false;
        stop_.store(true, std::memory_order_release);
        if (suspended_) {
            handle_.Resume();
            suspended_ = false;
        }
        handle_.Join();
        return true;
    }

    bool IsRunning() const { return handle_.Exists() && handle_.IsActive(); }

protected:
    bool StopRequested() const { return stop_.load(std::memory_order_acquire); }
    void RequestStop() { stop_.store(true, std::memory_order_release); }

private:
    static uint32_t ThreadProc(void* param)
    {
        return static_cast<T*>(static_cast<CThreadImpl*>(param))->Run();
    }

    std::atomic<bool> stop_{false};
};

}  // namespace PublicLib
