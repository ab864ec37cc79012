// What the activity windows ask of the running program: the own pet on the desktop, its events and
// widgets through the behaviour server, the multimedia clock and the tip texts.
#pragma once

#include "game/kit/ActivityKinds.h"

class ActivityHostProgram : public ActivityHost {
public:
    PetInfo* OwnPet() override;
    void FireEventArgs(const char* name, const char* argument) override;
    void ShowGains(int widget, const std::string& text) override;
    uint32_t Now() override;
    std::string TipText(const char* key) override;
};
