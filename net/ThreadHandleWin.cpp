// Win32 threads for the game-server connections.
#include "net/CThreadImpl.h"

#define NOMINMAX   // keep std::min and std::max usable after the Windows headers
#include <windows.h>

namespace PublicLib {

struct ThreadHandle::Impl {
    HANDLE thread = nullptr;
    Procedure procedure = nullptr;
    void* param = nullptr;
};

namespace {

// CreateThread calls with the Windows convention; the plain procedure is called from here.
DWORD WINAPI Trampoline(LPVOID raw)
{
    auto* impl = static_cast<ThreadHandle::Impl*>(raw);
    return impl->procedure(impl->param);
}

}  // namespace

ThreadHandle::~ThreadHandle()
{
    Join();
}

bool ThreadHandle::Create(Procedure procedure, void* param)
{
    Join();
    auto* impl = new Impl;
    impl->procedure = procedure;
    impl->param = param;
    DWORD id = 0;
    impl->thread = CreateThread(nullptr, 0, Trampoline, impl, CREATE_SUSPENDED, &id);
    if (!impl->thread) {
        delete impl;
        return false;
    }
    impl_ = impl;
    return true;
}

void ThreadHandle::Resume()
{
    if (impl_)
        ResumeThread(impl_->thread);
}

void ThreadHandle::Join()
{
    if (!impl_)
        return;
    WaitForSingleObject(impl_->thread, INFINITE);
    CloseHandle(impl_->thread);
    delete impl_;
    impl_ = nullptr;
}

bool ThreadHandle::IsActive() const
{
    if (!impl_)
        return false;
    DWORD code = 0;
    return GetExitCodeThread(impl_->thread, &code) && code == STILL_ACTIVE;
}

}  // namespace PublicLib
