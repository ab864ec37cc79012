// Makes the model that serves a resource name, by the name's extension, for the resource
// manager, which loads it afterwards. Registered when the graphics server starts.
#pragma once

#include "foundation/data/ResourceLoader.h"
#include "gfx/server/GfxServer.h"

class GfxServer::GfxResourceLoader : public ResourceLoader {
public:
    // A new, unloaded model, or null when no model kind serves the extension (case counts).
    Resource* Create(const std::string& name) override;
};
