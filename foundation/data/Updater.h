// The optional outside updater: a library whose `_Init@0` runs at the data manager's start and
// `_Stop@0` at its shut-down. Absent in the native build.
#pragma once

#include <string>

class Updater {
public:
    // Looks both entry points up in the library (loaded through the library cache), each only
    // while it is still missing; a missing library leaves both missing.
    void Load(const std::string& library);
    bool HasInit() const { return init_ != nullptr; }
    bool HasStop() const { return stop_ != nullptr; }
    void CallInit();
    void CallStop();

private:
    void* init_ = nullptr;
    void* stop_ = nullptr;
};
