// The program's photo source for the road tests: the photo folder is the program's own, with a
// temp folder of the test as the program folder, and the folder a user asks to open is recorded
// instead of opened in a shell window.
#pragma once

#include <string>
#include <vector>

#include "app/PhotoHostProgram.h"
#include "testing/TempFolder.h"

namespace road {

class FolderPhotos : public PhotoHostProgram {
public:
    explicit FolderPhotos(const TempFolder& dir) : dir_(dir) {}
    UserDataPlaces PhotoPlaces() override
    {
        UserDataPlaces places = PhotoHostProgram::PhotoPlaces();
        places.programFolder = dir_.Path();
        return places;
    }
    void OpenFolder(const std::string& folder) override { opened.push_back(folder); }
    std::vector<std::string> opened;

private:
    const TempFolder& dir_;
};

}  // namespace road
