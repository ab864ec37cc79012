// The pet centre's preview window "mirror", which the shop and the package window show beside
// themselves. The pet centre (a game window) installs how the preview is found; until then there
// is none and both helpers do nothing.
#pragma once

#include <windows.h>

namespace MirrorWnd {

// The preview window, or null when there is none.
using Finder = HWND (*)();
void SetFinder(Finder finder);

// Hides the preview when it exists.
void Hide();
// When the preview exists and the caller shows it (the shop in its mode 3, the package window with
// its flag 1): places it beside the caller, overlapping it by 4 pixels, and shows it without
// activating it.
void ShowBeside(HWND caller, bool callerShowsPreview);

// The preview's own placement: bottom edges level, its right edge `gap` pixels left of the other
// window's left edge; when its left edge would be at 0 or less, its left edge `gap` pixels right of
// the other window's right edge instead (a negative gap overlaps). Size unchanged, no activation.
void PlaceBeside(HWND preview, HWND other, int gap);

}  // namespace MirrorWnd
