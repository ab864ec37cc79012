#include "net/ProtocolDispatcher.h"

#include <algorithm>

namespace {

ProtocolDispatcher* g_dispatcher = nullptr;

}  // namespace

ProtocolDispatcher::ProtocolHandle::ProtocolHandle()
{
    if (g_dispatcher)
        g_dispatcher->AddHandle(this);
}

ProtocolDispatcher::ProtocolHandle::~ProtocolHandle()
{
    if (g_dispatcher)
        g_dispatcher->RemoveHandle(this);
}

ProtocolDispatcher::ProtocolDispatcher()
{
    g_dispatcher = this;
}

ProtocolDispatcher::~ProtocolDispatcher()
{
    if (g_dispatcher == this)
        g_dispatcher = nullptr;
}

ProtocolDispatcher* ProtocolDispatcher::Current()
{
    return g_dispatcher;
}

void ProtocolDispatcher::OnProtocol(int replyId, int result)
{
    // The length is read afresh at every step: handlers may open or close receivers meanwhile.
    // The walk goes on after the handle just asked, wherever removals moved it, so a receiver
    // closed during the delivery never makes the next one miss its turn.
    size_t i = 0;
    while (i < handles_.size()) {
        ProtocolHandle* asked = handles_[i];
        if (asked->OnProtocol(replyId, result))
            return;
        if (i < handles_.size() && handles_[i] == asked) {
            ++i;
            continue;
        }
        auto it = std::find(handles_.begin(), handles_.end(), asked);
        if (it != handles_.end())
            i = static_cast<size_t>(it - handles_.begin()) + 1;
    }
}

void ProtocolDispatcher::AddHandle(ProtocolHandle* handle)
{
    if (handle && std::find(handles_.begin(), handles_.end(), handle) == handles_.end())
        handles_.push_back(handle);
}

void ProtocolDispatcher::RemoveHandle(ProtocolHandle* handle)
{
    auto it = std::find(handles_.begin(), handles_.end(), handle);
    if (it != handles_.end())
        handles_.erase(it);
}

void ProtocolDispatcher::Clear()
{
    handles_.clear();
}
