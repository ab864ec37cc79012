// The IM hub: routes IM messages to their dialogs.
#pragma once

#include "foundation/core/WindowTypes.h"

#include <memory>
#include <vector>

#include "foundation/core/ServerBase.h"
#include "im/IMMsg.h"


class IMServer : public ServerBase {
public:
    // Makes the dialog for a message; the first creator that returns one wins.
    class IMDialogCreator {
    public:
        virtual ~IMDialogCreator() = default;
        virtual IMDialog* Create(IMMsg* message) = 0;
    };

    explicit IMServer(HWND mainWindow);
    ~IMServer() override;
    IMServer(const IMServer&) = delete;
    IMServer& operator=(const IMServer&) = delete;

    // The live hub, or null.
    static IMServer* Instance();

    bool Init() override;
    bool Shutdown() override;

    // Keeps and owns the creator.
    void AddDialogCreator(IMDialogCreator* creator);
    size_t DialogCreatorCount() const { return creators_.size(); }
    // Asks the creators in order; null when none makes a dialog.
    IMDialog* MakeDialog(IMMsg* message);
    // Opens the dialog of the first waiting message.
    void DispatchQueued();
    // Takes the message: an open dialog of its peer gets it, otherwise it waits in the queue.
    virtual void PushMessage(IMMsg* message);
    // Operation 0 puts the user id on the online watch list, 1 takes it off.
    virtual void WatchBuddy(int userId, int operation);
    const std::vector<std::unique_ptr<IMMsg>>& Queued() const { return queued_; }

    // Chat dialogs: finds or creates the dialog of the message's kind and peer and activates it
    // with the message.
    void OpenDialog(IMMsg& message);

protected:
    HWND mainWindow_;

private:
    std::vector<std::unique_ptr<IMDialogCreator>> creators_;
    std::vector<std::unique_ptr<IMMsg>> queued_;
};
