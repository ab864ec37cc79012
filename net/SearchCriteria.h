// What the search and travel windows ask the server for: the owner's place, sex and age and the
// pet's species, sex and level.
#pragma once

#include <cstdint>
#include <string>

struct SearchCriteria {
    std::string province;    // province index, decimal text; empty for any
    std::string city;        // city index, decimal text; empty for any
    int32_t userSex = -1;    // negative any, 0 boy, positive girl
    int32_t userAgeMin = 0;  // 0 or negative: no limit
    int32_t userAgeMax = 0;
    int32_t petType = 0;
    int32_t petSex = -1;
    int32_t petLevelMin = 0;
    int32_t petLevelMax = 0;
};
