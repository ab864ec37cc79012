// Where a paper doll finds what it shows: the species' preview row of the new-pet table and the
// live preview of a pet built by the graphics side. The program hands its source to the windows
// with a paper doll as it makes them; tests hand their own. Without one, no pet can be shown.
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
