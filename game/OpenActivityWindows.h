// The program's answers for the activity windows (work, school, fight school and the mini-game
// list). The pet centre owns the windows' objects, which live as long as the program: the pet goes
// on working, learning or training with a window closed, and the window comes back over the same
// object.
#pragma once

class ActivityHost;

// The program's answers for the activity windows; set once at start-up (null: the windows do
// not open).
void InstallActivityHost(ActivityHost* host);
// The host installed; null before. Every activity window (the mini-game's too) takes this one.
ActivityHost* InstalledActivityHost();
// What the pet centre gives its activity windows: every call goes to the host installed at that
// moment (no pet, no tip, no event while none is), and it is ready only while one is.
ActivityHost& ActivityHostRelay();
