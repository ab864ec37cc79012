/*
 * Runs a body on a std::thread that first waits at a gate, since standard threads cannot be
 * created suspended. Resume opens the gate under the mutex, and the finished flag tells IsRunning
 * when the body has returned.
 */
#include "foundation/sys/SysThread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

struct SysThread::Impl {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable gate;
    bool resumed = false;
    std::atomic<bool> finished{false};
};

SysThread::SysThread() = default;

SysThread::~SysThread()
{
    if (impl_ && impl_->thread.joinable()) {
        // A thread still waiting at the gate would never end, and the join would hang.
        Resume();
        impl_->thread.join();
    }
}

bool SysThread::CreateSuspended(Body body, void* arg)
{
    auto impl = std::make_unique<Impl>();
    // The thread keeps this pointer; moving the unique_ptr later does not move the object.
    Impl* raw = impl.get();
    try {
        raw->thread = std::thread([raw, body, arg] {
            {
                std::unique_lock<std::mutex> lock(raw->mutex);
                raw->gate.wait(lock, [raw] { return raw->resumed; });
            }
            body(arg);
            raw->finished = true;
        });
    } catch (...) {
        return false;
    }
    impl_ = std::move(impl);
    return true;
}

bool SysThread::Resume()
{
    if (!impl_)
        return false;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->resumed = true;
    }
    impl_->gate.notify_all();
    return true;
}

void SysThread::Join()
{
    if (impl_ && impl_->thread.joinable())
        impl_->thread.join();
}

bool SysThread::IsRunning() const
{
    // A thread not yet resumed counts as running.
    return impl_ && !impl_->finished;
}

bool SysThread::HasHandle() const
{
    return impl_ != nullptr;
}

void SysThread::Close()
{
    if (impl_ && impl_->thread.joinable())
        return;  // a running thread is never forgotten
    impl_.reset();
}
