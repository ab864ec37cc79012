/*
 * Answers the hub's system questions through Win32: the word list comes from the module's
 * resources, idle time from the input clock and notifications go out as a registered window
 * message. FindInputClock has to succeed before IdleSeconds can give a value, since it stores the
 * function pointer that IdleSeconds calls.
 */
#include "im/IMServerProgram.h"

#include <windows.h>

#include "foundation/core/ProgramMessages.h"
#include "foundation/sys/SysLibCache.h"
#include "foundation/sys/WndObject.h"

namespace {

constexpr int kBannedWordsId = 245;

class IMServerProgramWin : public IMServerProgram {
public:
    using IMServerProgram::IMServerProgram;

    // "TXT" 245 of the program's own module: exactly its bytes (the text is not terminated).
    bool LoadBannedWords(std::string& bytes) override
    {
        HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(kBannedWordsId), "TXT");
        if (found == nullptr)
            return false;
        HGLOBAL loaded = LoadResource(nullptr, found);
        const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
        if (data == nullptr)
            return false;
        bytes.assign(static_cast<const char*>(data), SizeofResource(nullptr, found));
        return true;
    }

    bool FindInputClock() override
    {
        // Looked up at run time, so a system without the function yields null and idle detection
        // stays off instead of the program failing to load.
        getLastInput_ = ProcAs<GetLastInputFn>(GetDllProc("user32.dll", "GetLastInputInfo"));
        return getLastInput_ != nullptr;
    }

    // Leaves seconds untouched on failure. With a last input at tick 4294966796 and a current tick
    // of 500, the unsigned difference is 1000 ms, hence 1 second.
    bool IdleSeconds(uint32_t& seconds) override
    {
        if (getLastInput_ == nullptr)
            return false;
        LASTINPUTINFO info = {};
        // GetLastInputInfo requires the structure size to be filled in before the call.
        info.cbSize = sizeof info;
        if (!getLastInput_(&info))
            return false;
        // Unsigned: the tick count may have wrapped since the last input.
        seconds = static_cast<uint32_t>(GetTickCount() - info.dwTime) / 1000u;
        return true;
    }

    void PostNotify(HWND window, int wParam) override
    {
        // Registered once, on the first call; the system gives the same number to everyone who
        // registers this name.
        static const UINT notify = RegisterWindowMessageA(kImNotifyName);
        if (window != nullptr)
            PostMessageRetry(window, notify, static_cast<WPARAM>(wParam), 0);
    }

private:
    using GetLastInputFn = BOOL(WINAPI*)(PLASTINPUTINFO);
    GetLastInputFn getLastInput_ = nullptr;
};

}  // namespace

std::unique_ptr<IMServer::Host> IMServer::NewProgramHost(BehaviorFace* behaviour, IMHost* shell)
{
    return std::make_unique<IMServerProgramWin>(behaviour, shell);
}
