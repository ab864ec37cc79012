// A pet's full record; so far only the field the application shell reads.
#pragma once

#include <string>

struct PetInfo {
    // The owner's IM address.
    std::string jid;
};
