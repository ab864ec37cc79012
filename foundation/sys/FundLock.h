// The program's lock: a Windows critical section (recursive for its owning thread) and the guard
// that holds it for a scope.
#pragma once

#include <windows.h>

#include "foundation/sys/FundNoncopyable.h"

namespace fund {
namespace lock {

class critical_section : public noncopyable {
public:
    critical_section() { InitializeCriticalSection(&section_); }
    ~critical_section() override { DeleteCriticalSection(&section_); }

    void enter() { EnterCriticalSection(&section_); }
    void leave() { LeaveCriticalSection(&section_); }

private:
    CRITICAL_SECTION section_;
};

// Enters the lock on construction and leaves it on every way out of the scope.
template <class Lock>
class scoped_lock : public noncopyable {
public:
    explicit scoped_lock(Lock& lock) : lock_(&lock) { lock_->enter(); }
    ~scoped_lock() override { lock_->leave(); }

private:
    Lock* lock_;
};

}  // namespace lock
}  // namespace fund
