// The program's one command dispatcher. Commands are dispatched at once (OnCmd) or posted for the
// next tick (PostCmd); either way each is offered to the handlers in registration order until one
// takes it, and is then deleted, taken or not. UI thread only.
#pragma once

#include "foundation/core/CmdObject.h"

#include <vector>

class CmdDispatcher {
public:
    class CmdHandle {
    public:
        // True when the command was handled: no later handler sees it.
        virtual bool OnCmd(CmdObject* cmd) = 0;
        // Whether a command of this name and type would be accepted now (menus ask before
        // enabling an item).
        virtual bool Notify(const char* name, int type) = 0;
        // Called once, when the handler is registered.
        virtual void OnAttach() {}
        // Called when the dispatcher is cleared: close and delete the windows the handler keeps.
        virtual void CloseAll() {}
        virtual ~CmdHandle() = default;
    };

    CmdDispatcher();
    CmdDispatcher(const CmdDispatcher&) = delete;
    CmdDispatcher& operator=(const CmdDispatcher&) = delete;
    // Deletes the commands still queued; the handlers belong to their creators.
    virtual ~CmdDispatcher();

    // Queues the command for the next tick; the dispatcher owns it from now on. Always true.
    bool PostCmd(CmdObject* cmd);
    // Dispatches now and deletes the command; false (and a log line) when no handler took it.
    // A null command does nothing and counts as handled.
    bool OnCmd(CmdObject* cmd);
    // True at the first handler that would accept the name and type now.
    bool NotifyHandlers(const char* name, int type);
    // Registers a handler once; a second registration of the same handler does nothing.
    void AddHandler(CmdHandle* handler);
    // Dispatches every queued command in posting order, including those posted meanwhile.
    void Tick();
    // Deletes the queued commands undispatched, tells every handler to close its windows and
    // forgets the handlers (without deleting them).
    void Clear();

    size_t QueueSize() const { return queue_.size(); }
    size_t HandlerCount() const { return handlers_.size(); }

private:
    std::vector<CmdHandle*> handlers_;
    std::vector<CmdObject*> queue_;
};
