// The user's profile texts (fixed-width narrow text, each ended by a zero byte inside its width)
// and the three balances.
#pragma once

#include <cstdint>

struct UserProfile {
    char nick[32];
    char sex;  // '0' boy, '1' girl
    char birth[16];
    char job[10];
    char extra[30];  // the fifth field of the profile reply; never sent back
    char area[30];
    char mobile[16];
    char phone[16];
    char qq[16];
    char msn[32];
    int32_t gold;
    int32_t badges;
    int32_t copper;
};

// What the registration window hands over; each field ends with a zero byte inside its width.
struct RegistrationData {
    char userName[20];
    char password[32];
    char fullName[20];  // program code page
    char idNumber[20];
    char email[30];
    char referrer[20];
};
