// A click of the left button as a user makes it: through the X server (xdotool's XTest), so it
// meets the display's own idea of what lies under the pointer (window shapes included) before
// Wine picks the window it goes to. The pointer goes back where it was afterwards.
#pragma once

#include <cstdlib>
#include <string>

namespace felbix_test {

// Clicks at a point of the screen; false when the click could not be made.
inline bool ClickOnDisplay(int x, int y)
{
    const std::string command = "xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) +
                                " click 1 mousemove restore >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

}  // namespace felbix_test
