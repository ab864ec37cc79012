// Fans the game-server client's replies out to the objects waiting for them: each reply is offered
// to the registered handles in registration order until one claims it. One dispatcher exists in
// the process (a member of the framework server); it publishes itself while it lives, so handles
// find it without the framework server.
#pragma once

#include "net/CBusCallback.h"

#include <cstddef>
#include <vector>

class ProtocolDispatcher : public CBusCallback {
public:
    // Base of every receiver of replies: registered for exactly as long as it lives.
    class ProtocolHandle {
    public:
        ProtocolHandle();
        virtual ~ProtocolHandle();
        ProtocolHandle(const ProtocolHandle&) = delete;
        ProtocolHandle& operator=(const ProtocolHandle&) = delete;

        // True when the reply was this receiver's; no later handle sees it then.
        virtual bool OnProtocol(int replyId, int result) = 0;
    };

    ProtocolDispatcher();
    ~ProtocolDispatcher() override;
    ProtocolDispatcher(const ProtocolDispatcher&) = delete;
    ProtocolDispatcher& operator=(const ProtocolDispatcher&) = delete;

    // The live dispatcher, or none.
    static ProtocolDispatcher* Current();

    void OnProtocol(int replyId, int result) override;
    void AddHandle(ProtocolHandle* handle);
    void RemoveHandle(ProtocolHandle* handle);
    // Forgets every handle; none is deleted or told.
    void Clear();
    size_t HandleCount() const { return handles_.size(); }

private:
    std::vector<ProtocolHandle*> handles_;
};
