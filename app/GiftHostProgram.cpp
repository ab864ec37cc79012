/*
 * Asks the IM face for the roster at each call and caches nothing here.
 */
#include "app/GiftHostProgram.h"

#include "app/Neighbours.h"
#include "im/IMFace.h"
#include "petrec/PetInfo.h"

std::vector<BuddyInfo> GiftHostProgram::Roster()
{
    return Neighbours::IM().Roster();
}
