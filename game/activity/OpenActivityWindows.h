// The program's answers for the activity windows (work, school, fight school and the mini-game
// list). The pet centre owns the windows' objects, which live as long as the program: the pet goes
// on working, learning or training with a window closed, and the window comes back over the same
// object.
#pragma once

class ActivityHost;

// What the activity windows are given when the program has no answers for them: never ready (the
// windows do not open), no pet, no tip, no event, the system's clock.
ActivityHost& NoActivityHost();
