#include "im/IMServerLinks.h"

namespace {

// Without the system there is no word list in the program, no input clock and no window.
class IMServerLinksPosix : public IMServerLinks {
public:
    bool LoadBannedWords(std::string&) override { return false; }
    bool FindInputClock() override { return false; }
    bool IdleSeconds(uint32_t&) override { return false; }
    void PostNotify(HWND, int) override {}
};

}  // namespace

std::unique_ptr<IMServer::Links> IMServer::NewProgramLinks()
{
    return std::make_unique<IMServerLinksPosix>();
}
