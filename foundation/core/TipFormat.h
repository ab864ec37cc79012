// Tip texts ("IDS_TIP_…" of the message file) are outside data with "%s" and "%d" where their
// arguments go.
#pragma once

#include <string>
#include <vector>

// Fills each "%s" or "%d" with the next argument in order (nothing once they are used up); every
// other '%' stays as it is, so a text can never make the formatting read beyond its arguments.
std::string FormatTip(const std::string& format, const std::vector<std::string>& arguments);
