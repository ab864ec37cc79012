// What the photo windows ask of the program: where the logged-in account's photos go, the pet rows
// on the desktop, the graphics server that saves a row's pet over a background, and the shell that
// opens a folder window. The program hands its source to the windows as it makes them; tests hand their own. Without
// one no photo is taken and no folder opened.
#pragma once

#include <string>

#include "userdata/UserDataPlaces.h"

class PhotoHost {
public:
    virtual ~PhotoHost() = default;

    // The program folder (ending in '\') and the logged-in account's name; the photos go to
    // "screensave\<account>" there.
    virtual UserDataPlaces PhotoPlaces() = 0;
    // The pet row of an actor kind (1 the own pet, 2 the visiting buddy's); 0 without that pet.
    virtual int PetRow(int actorKind) = 0;
    // Saves the row's pet over the background model of that name (the pet alone when the model
    // cannot be rendered): a still picture in the format of the path's extension, or the row's
    // current animation as an animated GIF. False when the row has nothing to save.
    virtual bool SavePetPicture(int row, const std::string& path, const std::string& background, bool animated) = 0;
    // Opens the folder's window through the shell.
    virtual void OpenFolder(const std::string& folder) = 0;
};
