// Opens the package window for the pet centre's package pages ("package", "riyongpin", "yigui",
// "touzhi", "juben", "peifang", "wuchan", "zhawu"), with the item preview beside the wardrobe.
// The game windows' face calls OpenPackagePage from OpenPetCentrePage; it answers false for any
// other word.
#pragma once

// The windows' headers bring the game-server client's before windows.h.
#include "game/CHtmlMirror.h"
#include "game/CHtmlPackage.h"

class GameShell;

// The package window and its preview: the package is made first, so it hears the replies of
// the uses it started before the preview does.
class PackageWindows {
public:
    explicit PackageWindows(GameShell& shell);
    ~PackageWindows();

    // The category a package page word selects; -1 for any other word.
    static int CategoryOfPage(const char* word);
    // Creates the package window when it does not exist (owned by the parent), shows it and
    // selects the page's category with sub-type 0; false for a word that is no package page.
    bool OpenPage(const char* word, HWND parent, int show = SW_SHOWNORMAL);
    void Close();

    CHtmlPackage& Package() { return package_; }
    CHtmlMirror& Mirror() { return mirror_; }

private:
    CHtmlPackage package_;
    CHtmlMirror mirror_;
};

// The program's package windows, made on first use; false for a word that is no package page.
bool OpenPackagePage(GameShell& shell, const char* word, HWND parent);
// Closes them when they are open.
void ClosePackageWindows();
// The program's item preview (the one beside the wardrobe), which the clothes shop shows too.
CHtmlMirror& ProgramMirror(GameShell& shell);
