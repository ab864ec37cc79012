/*
 * Wraps a Win32 thread handle together with the body and argument it runs. CreateSuspended hands
 * the thread a pointer to the Impl, which must therefore outlive it; the destructor resumes, waits
 * and only then closes the handle.
 */
#include <windows.h>

#include "foundation/sys/SysThread.h"

struct SysThread::Impl {
    HANDLE handle = nullptr;
    Body body = nullptr;
    void* arg = nullptr;

    static DWORD WINAPI Proc(LPVOID self)
    {
        auto* impl = static_cast<Impl*>(self);
        return impl->body(impl->arg);
    }
};

SysThread::SysThread() = default;

SysThread::~SysThread()
{
    if (impl_ && impl_->handle) {
        // Without this, waiting for a thread that was never resumed would not end.
        ResumeThread(impl_->handle);
        WaitForSingleObject(impl_->handle, INFINITE);
        CloseHandle(impl_->handle);
    }
}

bool SysThread::CreateSuspended(Body body, void* arg)
{
    auto impl = std::make_unique<Impl>();
    impl->body = body;
    impl->arg = arg;
    DWORD id = 0;
    impl->handle = CreateThread(nullptr, 0, &Impl::Proc, impl.get(), CREATE_SUSPENDED, &id);
    // On failure the new Impl is dropped and impl_ keeps what it held.
    if (!impl->handle)
        return false;
    impl_ = std::move(impl);
    return true;
}

bool SysThread::Resume()
{
    return impl_ && impl_->handle && ResumeThread(impl_->handle) != static_cast<DWORD>(-1);
}

void SysThread::Join()
{
    if (impl_ && impl_->handle)
        WaitForSingleObject(impl_->handle, INFINITE);
}

bool SysThread::IsRunning() const
{
    DWORD code = 0;
    // The exit code is the body's return value, so a body must not return STILL_ACTIVE (259).
    return impl_ && impl_->handle && GetExitCodeThread(impl_->handle, &code) && code == STILL_ACTIVE;
}

bool SysThread::HasHandle() const
{
    return impl_ && impl_->handle;
}

void SysThread::Close()
{
    if (!impl_)
        return;
    if (impl_->handle)
        CloseHandle(impl_->handle);
    impl_.reset();
}
