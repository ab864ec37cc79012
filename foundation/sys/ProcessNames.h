// Constant names shared across the program's subsystems.
#pragma once

namespace ProcessNames {

// The outside 3D renderer, bound by name through the library cache.
inline constexpr char kRendererDll[] = "FELBIX.dll";

// Slots of the speech-bubble templates, matched exactly (case counts).
inline constexpr char kSlotSay[] = "$say";
inline constexpr char kSlotChoose[] = "$choose";
inline constexpr char kSlotInput[] = "$input";
inline constexpr char kSlotBody[] = "$body";
inline constexpr char kSkinBegin[] = "skinBegin";
inline constexpr char kSkinEnd[] = "skinEnd";

// The behaviour context variable that chooses the tray icon.
inline constexpr char kTaskIconVariable[] = "taskicon";

}  // namespace ProcessNames
