// A pet's full record: the owner's card (IM address, presence, display name) followed by what two
// clients exchange about a pet, in record order.
#pragma once

#include <cstdint>
#include <string>

struct PetInfo {
    // The owner's IM address; its part before '@' is the account.
    std::string jid;
    // The owner's presence: 0 offline, 1 available, any other value busy.
    uint8_t presence = 0;
    // The name the buddy's client published with its pet presence; empty when it published none.
    std::string displayName;

    uint8_t petType = 0;
    // The pet's id at the map server (the role id).
    int32_t petId = 0;
    int32_t experience = 0;
    // 1 the pet's name, 2 the owner's nick name, 3 and 4 further card texts.
    std::string cardTexts[4];
    // Derived from the experience.
    uint8_t level = 0;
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

    const std::string& PetName() const { return cardTexts[0]; }

    // The cleared state: type, experience, presence and every number 0, texts empty, level 1,
    // owner code '0'. The pet id and the IM address stay.
    void Clear()
    {
        presence = 0;
        displayName.clear();
        petType = 0;
        experience = 0;
        for (std::string& text : cardTexts)
            text.clear();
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
    const std::string& OwnerNick() const { return cardTexts[1]; }
};
