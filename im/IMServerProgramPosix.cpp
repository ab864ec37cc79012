#include "im/IMServerProgram.h"

namespace {

// Without the system there is no word list in the program, no input clock and no window.
class IMServerProgramPosix : public IMServerProgram {
public:
    using IMServerProgram::IMServerProgram;

    bool LoadBannedWords(std::string&) override { return false; }
    bool FindInputClock() override { return false; }
    bool IdleSeconds(uint32_t&) override { return false; }
    void PostNotify(HWND, int) override {}
};

}  // namespace

std::unique_ptr<IMServer::Host> IMServer::NewProgramHost(BehaviorFace* behaviour, IMHost* shell)
{
    return std::make_unique<IMServerProgramPosix>(behaviour, shell);
}
