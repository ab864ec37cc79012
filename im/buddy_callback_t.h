// A pending request for a user's pet record: the caller registers it with the IM controller
// (im_manager_t::AddInfoCallback), starts it with RequestPetInfo and removes it when done;
// OnPetInfo is called when the record has been filled.
#pragma once

#include <cstdint>

#include "petrec/PetInfo.h"

class buddy_callback_t {
public:
    virtual ~buddy_callback_t() = default;
    // Asks for the record of the user with that id (see im_manager_t).
    void RequestPetInfo(int userId);
    virtual void OnPetInfo() = 0;

    PetInfo record;
    int requestedId = 0;
};
