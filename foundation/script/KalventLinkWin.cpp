/*
 * Loads Kalvent.dll on first use and fills a static table with its exports by name.
 */
#include "foundation/script/KalventLink.h"

#include "foundation/script/ScriptLog.h"

#include <windows.h>

namespace KalventLink {

const Kalvent::Api* Get()
{
    // Runs once, so a failure is kept as well: later calls return null without another try.
    static const Kalvent::Api* bound = []() -> const Kalvent::Api* {
        static Kalvent::Api api{};
        HMODULE module = LoadLibraryA("Kalvent.dll");
        if (!module) {
            ScriptLogError("Kalvent.dll cannot be loaded");
            return nullptr;
        }
        // Api is filled as a run of pointers, so its members must stand in the order of
        // kExportNames.
        void** slots = reinterpret_cast<void**>(&api);
        for (int i = 0; i < Kalvent::kExportCount; ++i) {
            slots[i] = reinterpret_cast<void*>(GetProcAddress(module, Kalvent::kExportNames[i]));
            if (!slots[i]) {
                ScriptLogError(std::string("Kalvent.dll lacks the export ") + Kalvent::kExportNames[i]);
                return nullptr;
            }
        }
        return &api;
    }();
    return bound;
}

}  // namespace KalventLink
