/*
 * Forwards each call to CRunnerImpl, which holds the loaded script; the short constructor supplies
 * the current environment.
 */
#include "foundation/script/CRunner.h"

#include "foundation/script/CRunnerImpl.h"

CRunner::CRunner(const void* image, unsigned size) : CRunner(image, size, ScriptEnvironment::Current()) {}

CRunner::CRunner(const void* image, unsigned size, const ScriptEnvironment& env) : impl_(new CRunnerImpl(env))
{
    impl_->Load(image, size);
}

// Defined here because unique_ptr needs the complete CRunnerImpl to delete it.
CRunner::~CRunner() = default;

bool CRunner::Run(const char* name)
{
    return impl_->Run(name);
}

bool CRunner::Call(const std::vector<ScriptSlot>& args, const char* name)
{
    return impl_->Call(args, name);
}

bool CRunner::IsLoaded() const
{
    return impl_->IsLoaded();
}
