/*
 * Holds raw command pointers until Tick, then hands each to OnCmd, which takes ownership and
 * offers it to the handlers in order. A command belongs either to the queue or to OnCmd, which
 * lets a handler post, dispatch or clear while it runs.
 */
#include "foundation/core/CmdDispatcher.h"

#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <memory>

CmdDispatcher::CmdDispatcher()
{
    queue_.reserve(32);
}

CmdDispatcher::~CmdDispatcher()
{
    for (CmdObject* cmd : queue_)
        delete cmd;
}

bool CmdDispatcher::PostCmd(CmdObject* cmd)
{
    queue_.push_back(cmd);
    return true;
}

bool CmdDispatcher::OnCmd(CmdObject* raw)
{
    if (!raw)
        return true;
    // Deletes the command on every way out, also when a handler throws.
    std::unique_ptr<CmdObject> cmd(raw);
    // By index: a handler may register handlers or clear the dispatcher while it runs.
    for (size_t i = 0; i < handlers_.size(); ++i) {
        if (handlers_[i]->OnCmd(cmd.get()))
            return true;
    }
    Log(LogLevel::kError, LogTag::kCpp, ConsoleColor::kBrightRed, "CmdDispatcher::OnCmd unhandled CMD : %s, %i\n",
        cmd->GetName().c_str(), cmd->GetType());
    return false;
}

bool CmdDispatcher::NotifyHandlers(const char* name, int type)
{
    for (size_t i = 0; i < handlers_.size(); ++i) {
        if (handlers_[i]->Notify(name, type))
            return true;
    }
    return false;
}

void CmdDispatcher::AddHandler(CmdHandle* handler)
{
    if (!handler || std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end())
        return;
    // Runs before the handler is listed, so a command dispatched from OnAttach does not reach it
    // yet.
    handler->OnAttach();
    handlers_.push_back(handler);
}

void CmdDispatcher::Tick()
{
    if (queue_.empty())
        return;
    // The length is read again before every step: what handlers post now runs in this tick too.
    for (size_t i = 0; i < queue_.size(); ++i) {
        CmdObject* cmd = queue_[i];
        // Emptied before the dispatch: a handler that calls Clear would otherwise delete the
        // running command a second time.
        queue_[i] = nullptr;
        OnCmd(cmd);
    }
    queue_.erase(std::remove(queue_.begin(), queue_.end(), nullptr), queue_.end());
}

void CmdDispatcher::Clear()
{
    std::vector<CmdObject*> queued;
    queued.swap(queue_);
    queue_.reserve(32);
    for (CmdObject* cmd : queued)
        delete cmd;
    // The member list is emptied before the calls, so a handler registered from CloseAll is kept
    // and does not disturb this loop.
    std::vector<CmdHandle*> handlers;
    handlers.swap(handlers_);
    for (CmdHandle* handler : handlers)
        handler->CloseAll();
}
