// The UTF-16 unit of every two-byte GBK character, built once from the platform's code-page
// conversion (the system's under Wine, iconv natively).
#pragma once

namespace deelx {

constexpr unsigned kGbkLeadFirst = 0x81;
constexpr unsigned kGbkLeadLast = 0xFE;
constexpr unsigned kGbkTrailFirst = 0x40;
constexpr unsigned kGbkTrailLast = 0xFE;
constexpr unsigned kGbkTrailCount = kGbkTrailLast - kGbkTrailFirst + 1;
constexpr unsigned kGbkTableSize = (kGbkLeadLast - kGbkLeadFirst + 1) * kGbkTrailCount;

inline unsigned GbkTableIndex(unsigned char lead, unsigned char trail)
{
    return (lead - kGbkLeadFirst) * kGbkTrailCount + (trail - kGbkTrailFirst);
}

// Fills table[GbkTableIndex(lead, trail)] for every pair; 0 where the pair is no character.
void FillGbkTable(char16_t* table);

}  // namespace deelx
