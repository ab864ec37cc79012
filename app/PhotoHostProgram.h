// What the photo windows ask of the program, answered by the running program: the program folder
// and the logged-in account, the pet rows of the world, the graphics server and the shell.
#pragma once

#include "game/photo/PhotoHost.h"

class PhotoHostProgram : public PhotoHost {
public:
    UserDataPlaces PhotoPlaces() override;
    int PetRow(int actorKind) override;
    bool SavePetPicture(int row, const std::string& path, const std::string& background, bool animated) override;
    void OpenFolder(const std::string& folder) override;
};
