// Where a paper doll finds what it shows: the species' preview row of the new-pet table and the
// live preview of a pet built by the graphics side. The shell installs the program's source; tests
// install their own. Without one, no pet can be shown.
#pragma once

#include <string>

class AvatarPreview;
struct PetInfo;

struct SpeciesPreview {
    std::string background;  // an entry of "ui.zip"
    std::string animation;
    std::string model;
};

class PaperDollHost {
public:
    virtual ~PaperDollHost() = default;
    // The preview row of a species; false when the new-pet table has none.
    virtual bool FindSpecies(int petType, SpeciesPreview& out) = 0;
    // A new preview of the pet playing the animation on the model (the caller owns it); null when
    // the drawable or the animation cannot be made.
    virtual AvatarPreview* CreatePreview(const PetInfo& pet, const std::string& animation,
                                         const std::string& model) = 0;
};

// Installs the source (null removes it); the caller keeps it alive while installed.
void SetPaperDollSource(PaperDollHost* source);
PaperDollHost* GetPaperDollSource();
