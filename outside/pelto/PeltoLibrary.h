// The animation player as the program binds it: Pelto.dll, loaded by name at first use and kept
// loaded. A missing library gives null and silence. UI thread only (the library cache has no lock).
#pragma once

class PeltoPlayer;

// A new player (released through its Release); a player needs no graphics server.
PeltoPlayer* PeltoCreatePlayer();
void PeltoEnableSound(int on);
