/*
 * Fills the GBK table through iconv, converting one byte pair at a time.
 */
#include "outside/deelx/GbkTable.h"

#include <iconv.h>

namespace deelx {

void FillGbkTable(char16_t* table)
{
    // Zeroing first means that a failed iconv_open leaves a table in which no pair is a character.
    for (unsigned i = 0; i < kGbkTableSize; ++i)
        table[i] = 0;
    // Naming the byte order keeps a byte order mark out of the output and fixes how the unit is
    // put together below: D6 D0 gives bytes 2D 4E, hence 0x4E2D.
    iconv_t cd = iconv_open("UTF-16LE", "CP936");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return;
    for (unsigned lead = kGbkLeadFirst; lead <= kGbkLeadLast; ++lead) {
        for (unsigned trail = kGbkTrailFirst; trail <= kGbkTrailLast; ++trail) {
            char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            unsigned char unit[4] = {};
            char* in = pair;
            size_t inLeft = 2;
            char* out = reinterpret_cast<char*>(unit);
            size_t outLeft = sizeof unit;
            size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
            // One character of exactly one UTF-16 unit, or nothing.
            if (rc != static_cast<size_t>(-1) && inLeft == 0 && outLeft == 2)
                table[GbkTableIndex(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail))] =
                    static_cast<char16_t>(unit[0] | (unit[1] << 8));
            // Resets the conversion state, so a rejected pair cannot affect the next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
}

}  // namespace deelx
