// POSIX threads for the native build, where the connections are tested and measured. A thread
// cannot start suspended here: it waits at a gate until Resume opens it.
#include "net/CThreadImpl.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace PublicLib {

struct ThreadHandle::Impl {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable gate;
    bool resumed = false;
    std::atomic<bool> done{false};
};

ThreadHandle::~ThreadHandle()
{
    Join();
}

bool ThreadHandle::Create(Procedure procedure, void* param)
{
    Join();
    auto* impl = new Impl;
    try {
        impl->thread = std::thread([impl, procedure, param] {
            {
                std::unique_lock<std::mutex> lock(impl->mutex);
                impl->gate.wait(lock, [impl] { return impl->resumed; });
            }
            procedure(param);
            impl->done.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        delete impl;
        return false;
    }
    impl_ = impl;
    return true;
}

void ThreadHandle::Resume()
{
    if (!impl_)
        return;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->resumed = true;
    impl_->gate.notify_all();
}

void ThreadHandle::Join()
{
    if (!impl_)
        return;
    Resume();   // a thread never resumed would wait at its gate forever
    impl_->thread.join();
    delete impl_;
    impl_ = nullptr;
}

bool ThreadHandle::IsActive() const
{
    return impl_ && !impl_->done.load(std::memory_order_acquire);
}

}  // namespace PublicLib
