#include "outside/deelx/GbkTable.h"

#include <windows.h>

namespace deelx {

void FillGbkTable(char16_t* table)
{
    for (unsigned lead = kGbkLeadFirst; lead <= kGbkLeadLast; ++lead) {
        for (unsigned trail = kGbkTrailFirst; trail <= kGbkTrailLast; ++trail) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            WCHAR unit = 0;
            // Code page 936 explicitly: the text handed to the kit is GBK whatever the host says.
            int n = MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, pair, 2, &unit, 1);
            table[GbkTableIndex(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail))] =
                n == 1 ? static_cast<char16_t>(unit) : 0;
        }
    }
}

}  // namespace deelx
