// A compiled script loaded from its image and run by function name. Construction always succeeds;
// a refused image makes every Run and Call return false.
#pragma once

#include "foundation/script/ScriptEnvironment.h"
#include "foundation/script/ScriptSlot.h"

#include <memory>
#include <vector>

class CRunnerImpl;

class CRunner {
public:
    // Loads the image against the current script environment; the bytes are copied.
    CRunner(const void* image, unsigned size);
    CRunner(const void* image, unsigned size, const ScriptEnvironment& env);
    virtual ~CRunner();
    CRunner(const CRunner&) = delete;
    CRunner& operator=(const CRunner&) = delete;

    // Runs "!Global", then the named function when the script has one; false when the image was
    // refused or a run ended by a fault.
    bool Run(const char* name);
    // Runs "!Global", then the named function with the arguments; false when there is no such
    // function or the arguments do not match its parameters.
    bool Call(const std::vector<ScriptSlot>& args, const char* name);

    bool IsLoaded() const;
    CRunnerImpl& Impl() { return *impl_; }

private:
    std::unique_ptr<CRunnerImpl> impl_;
};
