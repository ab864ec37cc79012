#include "im/IMServer.h"

#include "foundation/core/NotBuiltYet.h"

namespace {
IMServer* gInstance = nullptr;
}

IMServer::IMServer(HWND mainWindow) : mainWindow_(mainWindow)
{
    gInstance = this;
}

IMServer::~IMServer()
{
    if (gInstance == this)
        gInstance = nullptr;
}

IMServer* IMServer::Instance()
{
    return gInstance;
}

bool IMServer::Init()
{
    LogNotBuiltYet("IMServer::Init (IM hub)");
    return false;
}

bool IMServer::Shutdown()
{
    return true;
}

void IMServer::AddDialogCreator(IMDialogCreator* creator)
{
    if (creator != nullptr)
        creators_.emplace_back(creator);
}

IMDialog* IMServer::MakeDialog(IMMsg* message)
{
    for (auto& creator : creators_)
        if (IMDialog* dialog = creator->Create(message))
            return dialog;
    return nullptr;
}

void IMServer::DispatchQueued()
{
    LogNotBuiltYet("IMServer::DispatchQueued");
}

void IMServer::PushMessage(IMMsg* message)
{
    if (message == nullptr)
        return;
    // No dialog is open before the chat dialogs exist: the message waits.
    queued_.emplace_back(message);
}

void IMServer::WatchBuddy(int, int)
{
    LogNotBuiltYet("IMServer::WatchBuddy (IM hub)");
}

// Chat dialogs.
void IMServer::OpenDialog(IMMsg&)
{
    LogNotBuiltYet("IMServer::OpenDialog (chat dialogs)");
}
