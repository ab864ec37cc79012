// Makes an empty resource of the kind that serves a name, or null when it serves none.
#pragma once

#include <string>

#include "foundation/core/ObjBase.h"

class Resource;

class ResourceLoader : public ObjBase {
public:
    ~ResourceLoader() override = default;
    virtual Resource* Create(const std::string& name) = 0;
};
