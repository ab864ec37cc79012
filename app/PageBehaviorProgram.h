// The shell's side of the page behaviours: commands go to the framework's dispatcher, "tlk" names
// to the script events, "snap" stops the pet's behaviours through the behaviour server and keeps a
// frame of the row through the graphics server, and "felbixicon" draws from the program's icon strips.
#pragma once

#include "ui/PageBehaviors.h"

class PageBehaviorProgram : public PageBehaviorHost {
public:
    CmdDispatcher* GetCmdDispatcher() override;
    void FireEvent(const char* name) override;
    void RemoveActor(int actor) override;
    std::unique_ptr<RowPictureHost> NewRowPicture() override;
    WTLUIServer::UICanvasHelper* GetCanvasHelper() override;
};
