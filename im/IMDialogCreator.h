// The maker of the dialog a message of the IM hub opens (the chat dialog, a game window …): the
// hub asks each maker it was given in turn and owns them.
#pragma once

class IMDialog;
class IMMsg;

class IMDialogCreator {
public:
    virtual ~IMDialogCreator() = default;
    // The dialog for the message, or null when this maker makes none for it.
    virtual IMDialog* Create(IMMsg* message) = 0;
};
