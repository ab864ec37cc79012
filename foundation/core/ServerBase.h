// A server: an object that FrameworkServer creates, initialises once, ticks every 100 ms and shuts
// down once before deleting it. A server that does not say how to start or stop reports failure.
#pragma once

#include "foundation/core/ObjBase.h"

class ServerBase : public ObjBase {
public:
    ServerBase() = default;
    ~ServerBase() override = default;

    virtual void Tick() {}
    virtual bool Init() { return false; }
    virtual bool Shutdown() { return false; }
};
