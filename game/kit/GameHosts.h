// What the game windows ask of the program beyond the shell, one host per group of windows. The
// program hands the record to GameWindowsProgram, which hands each group its own host as it makes
// the group's windows; tests hand theirs the same way. A null host leaves its group without that
// part of the program, as each host's header says; null timers are the windows' own.
#pragma once

class ActivityHost;
class FightHost;
class GiftHost;
class NewPetHost;
class PackageHost;
class PaperDollHost;
class PetInfoHost;
class PhotoHost;
class WindowTimers;

struct GameHosts {
    ActivityHost* activities = nullptr;
    FightHost* fights = nullptr;
    PackageHost* packages = nullptr;
    GiftHost* gifts = nullptr;
    PetInfoHost* petInfo = nullptr;
    NewPetHost* newPets = nullptr;
    PaperDollHost* dolls = nullptr;
    PhotoHost* photos = nullptr;
    WindowTimers* timers = nullptr;
};
