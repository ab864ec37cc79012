// Opens the activity windows (work, school, fight school). Their objects live as long as the
// program: the pet goes on working, learning or training with a window closed, and the window
// comes back over the same object. The game windows' face calls these first.
#pragma once

#include <windows.h>

class ActivityHost;
class GameShell;

// The program's answers for the activity windows; set once at start-up (null: the windows do
// not open).
void InstallActivityHost(ActivityHost* host);
// The host installed; null before. Every activity window (the mini-game's too) takes this one.
ActivityHost* InstalledActivityHost();
// "CHtmlJob", "CHtmlSchool" or "CHtmlPkSchool": true when it is one of those (made or not).
bool OpenActivityWindow(GameShell& shell, const char* windowClass);
// The pet-centre words of the same windows: "work", "school" and "pkschool".
bool OpenActivityPage(GameShell& shell, const char* word);
// The open activity windows go with the pet centre (the activities run on).
void CloseActivityPages();
