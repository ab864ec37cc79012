// A buddy's card and a pet's full record. The card (BuddyInfo) is what the roster keeps per buddy
// and what a pet presence tells; the full record (PetInfo) begins with the owner's card and adds
// what two clients exchange about a pet, in record order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BuddyInfo {
    // The owner's IM address; its part before '@' is the account.
    std::string jid;
    // The owner's presence status: 0 offline, 1 available, any other value busy (the status code of
    // the buddy's pet presence, or one derived from the XMPP presence).
    uint8_t presence = 0;
    // The name the buddy's client published with its pet presence; empty when it published none.
    std::string displayName;

    uint8_t petType = 0;
    // The pet's id at the map server (the role id).
    int32_t petId = 0;
    int32_t experience = 0;
    // 1 the pet's name, 2 the owner's nick name, 3 the pet's status line, 4 the owner's signature.
    std::string cardTexts[4];
    // Derived from the experience.
    uint8_t level = 0;
    // The buddy's roster groups, in roster order.
    std::vector<std::string> groups;

    const std::string& PetName() const { return cardTexts[0]; }
    const std::string& OwnerNick() const { return cardTexts[1]; }
    const std::string& StatusText() const { return cardTexts[2]; }
    const std::string& Signature() const { return cardTexts[3]; }
};

struct PetInfo : BuddyInfo {
    int32_t colours[8] = {};
    int32_t equippedItems[16] = {};
    // hungry, clean, health, power, armor, spirit, strength, agility, wisdom, fitness, charm and one
    // more.
    int32_t attributes[12] = {};
    // The three limits and the fourth value of the role's numeric block.
    int32_t extraValues[4] = {};
    int32_t secondExtraValues[5] = {};
    // The owner's sex digit ('M' in the spare record).
    uint8_t ownerCode = 0;
    // The owner's area, birth, job, phone, mobile, qq, msn and extra texts.
    std::string ownerTexts[8];

    // The cleared state: type, experience, presence and every number 0, texts and groups empty,
    // level 1, owner code '0'. The pet id and the IM address stay.
    void Clear()
    {
        presence = 0;
        displayName.clear();
        petType = 0;
        experience = 0;
        for (std::string& text : cardTexts)
            text.clear();
        groups.clear();
        level = 1;
        for (int32_t& value : colours)
            value = 0;
        for (int32_t& value : equippedItems)
            value = 0;
        for (int32_t& value : attributes)
            value = 0;
        for (int32_t& value : extraValues)
            value = 0;
        for (int32_t& value : secondExtraValues)
            value = 0;
        ownerCode = '0';
        for (std::string& text : ownerTexts)
            text.clear();
    }
};

// Whether the pet looks or stands differently: colours, equipped items, attributes or their limits.
// Names, texts, experience and level do not count; a visit partner is sent the own record again
// only when this changes.
inline bool PetInfoChanged(const PetInfo& a, const PetInfo& b)
{
    for (int i = 0; i < 8; ++i)
        if (a.colours[i] != b.colours[i])
            return true;
    for (int i = 0; i < 16; ++i)
        if (a.equippedItems[i] != b.equippedItems[i])
            return true;
    for (int i = 0; i < 12; ++i)
        if (a.attributes[i] != b.attributes[i])
            return true;
    for (int i = 0; i < 4; ++i)
        if (a.extraValues[i] != b.extraValues[i])
            return true;
    return false;
}
