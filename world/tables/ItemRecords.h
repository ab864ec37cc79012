// The item and skill rows live with the pet records, where the game windows reach them too.
#pragma once

#include "petrec/ItemRecords.h"
