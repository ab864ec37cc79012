// What the framework server asks of the rest of the program: it makes the servers, reaches the
// game-server client, the IM controller, the pets and the world tables through this object. The
// program runs on the default; the shell's tests install one that records.
#pragma once

#include <windows.h>

#include <string>

class CmdDispatcher;
class DataMgrServer;
class GfxServer;
class IMServer;
class ProtocolDispatcher;
class ScriptServer;
class ScriptValInt;
class ServerBase;
class SystemServer;

class FrameworkHost {
public:
    virtual ~FrameworkHost() = default;

    // The one in use: the installed one, else the program's default.
    static FrameworkHost& Current();
    // Installs a host (null: back to the default); the caller keeps it alive while installed.
    static void Install(FrameworkHost* host);

    // The servers, in the framework's start-up order.
    virtual SystemServer* NewSystemServer();
    virtual ScriptServer* NewScriptServer();
    virtual DataMgrServer* NewDataMgrServer(ScriptValInt* values);
    virtual GfxServer* NewGfxServer(HWND mainWindow, int petRows);
    virtual ServerBase* NewBehaviorServer();
    virtual IMServer* NewIMServer(HWND mainWindow);

    // World tables and the pets on the desktop.
    virtual bool InitWorld();
    virtual void ClearWorld();
    virtual void ResetAvatars();
    virtual void ClearAvatars();
    virtual bool HasOwnAvatar();
    virtual void SetOwnPet(unsigned id);
    // The placeholder avatar (pet id 0) gets its default pet record.
    virtual void MakeDefaultPet();
    virtual bool OwnPetCanPK();
    virtual int OwnPetLevel();
    virtual int MinTravelLevel();

    // Behaviour server.
    virtual void SetPreviewFile(ServerBase* behavior, const char* file);
    virtual void AddTalkExecutor(ServerBase* behavior);
    virtual bool RunScriptFile(ServerBase* behavior, const char* file, const char* entry);
    virtual void NewsTick();
    virtual bool RequestNews();
    // Script events as a command handler and as the pet windows' inspector.
    virtual void AttachScriptEvents(CmdDispatcher* dispatcher, GfxServer* gfx);
    virtual void LoadDesktopWatcher();
    virtual void DeleteDesktopWatcher();
    virtual void UpdateDashboard(bool force);

    // Game-server client.
    virtual bool PollGameServer();
    virtual void ConnectAccountServer(const std::string& address, int port, ProtocolDispatcher* listener);
    virtual bool Logout();
    virtual void DestroyGameClient();

    // IM controller and hub.
    virtual void PublishMyInfo();
    virtual void PollIM();
    virtual void TickIM();
    virtual std::string GetVisitState();
    virtual bool IsInVisitState(const char* names);
    virtual void SendToPartner(const char* id, const std::string& payload);
    virtual void PostPresence(int message);

    // Process and desktop.
    virtual void RegisterShowHotkey(HWND window, bool enable);
    // Registers the launcher to start with Windows (the first run's registry write).
    virtual void SetAutoRun(bool enable);
    virtual bool IsOwnProcessForeground();
    // Waits while window messages keep being handled (the exit request's logout wait).
    virtual void WaitHandlingMessages(DWORD milliseconds);
};
