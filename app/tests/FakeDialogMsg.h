// The native message box as the shell's tests see it: it records the texts it was asked to show.
#pragma once

#include <string>
#include <vector>

std::vector<std::string>& FakeDialogMsgTexts();
