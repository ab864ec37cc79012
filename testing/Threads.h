// Bodies run on threads of their own, for tests of what threads share. The threads are the
// program's SysThread (Win32 threads under Wine, where a thread of the C library may not call the
// system). Each is created suspended and Start resumes them all, so the bodies overlap as much as
// the machine lets them; Join, and the destructor, wait for every one. Bodies must end by
// themselves (bounded loops, or a flag the test sets before joining).
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/sys/SysThread.h"

namespace felbix_test {

class Threads {
public:
    Threads() = default;
    Threads(const Threads&) = delete;
    Threads& operator=(const Threads&) = delete;
    ~Threads() { Join(); }

    // False when the system could not make the thread.
    bool Add(std::function<void()> body)
    {
        auto entry = std::make_unique<Entry>();
        entry->body = std::move(body);
        if (!entry->thread.CreateSuspended(&Entry::Run, entry.get()))
            return false;
        entries_.push_back(std::move(entry));
        return true;
    }

    void Start()
    {
        for (auto& entry : entries_)
            entry->thread.Resume();
    }

    // A thread never started runs its body first.
    void Join()
    {
        for (auto& entry : entries_) {
            entry->thread.Resume();
            entry->thread.Join();
        }
    }

private:
    struct Entry {
        SysThread thread;
        std::function<void()> body;
        static unsigned Run(void* self)
        {
            static_cast<Entry*>(self)->body();
            return 0;
        }
    };

    std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace felbix_test
