// The hub that creates, ticks and shuts down the servers.
#pragma once

#include <windows.h>

class FrameworkServer {
public:
    FrameworkServer();
    ~FrameworkServer();
    FrameworkServer(const FrameworkServer&) = delete;
    FrameworkServer& operator=(const FrameworkServer&) = delete;

    // Creates and initialises the servers for the profile; false at the first that fails.
    bool InitWithArgs(const char* profile, HWND mainWindow);
    // Shuts the servers down and deletes them.
    void Term();
    void Tick();
    bool IsInitialised() const { return initialised_; }
    // Whether the user's own pet is on the desktop (the user is logged in to the game).
    bool HasOwnAvatar() const;

private:
    bool initialised_ = false;
};
