/*
 * Computes ids, power and age groups without keeping state; AgeGroupOf gets its level through the
 * virtual LevelOfExp, so it works over any table.
 */
#include "petrec/PetRules.h"

#include <climits>

#include "foundation/sys/SysChecksum.h"
#include "petrec/PetInfo.h"

int HashString(std::string_view text)
{
    return static_cast<int>(Crc32(text));
}

int UserIdOfJid(std::string_view jid)
{
    // Without an '@', find gives npos and substr keeps the whole text.
    return HashString(jid.substr(0, jid.find('@')));
}

int CalcPetPower(const PetInfo& record)
{
    const double sum = 0.2 * record.attributes[1] + 0.3 * record.attributes[0] + 0.5 * record.attributes[2];
    const float rounded = static_cast<float>(sum);
    // A buddy's record can hold any values: converting a float beyond the int range is undefined.
    if (rounded >= 2147483648.0f)
        return INT_MAX;
    if (rounded <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(rounded);
}

bool IsNpcId(int id)
{
    // One unsigned comparison checks both ends: 99 wraps to 4294967295 and 1000 gives 900, both
    // above 899.
    return static_cast<unsigned>(id) - kPetFirstNpcId <= kPetLastNpcId - kPetFirstNpcId;
}

int PetLevelTable::AgeGroupOf(int exp, int idOrType) const
{
    if (IsNpcId(idOrType))
        return kPetNpcAgeGroup;
    const int level = LevelOfExp(exp);
    if (level < 10)
        return 0;
    if (level >= 60)
        return 6;
    return level / 10;
}
