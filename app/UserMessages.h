// Texts shown to the user: error and tip texts of "data\ERRORMSG.ini" by key, any text in the
// native message box, or a speech bubble said by the pet; and script events by name.
#pragma once

#include <string>

// Shows the text of the key in the section "提示信息" in the modal message box and returns the
// length of the key; an empty key shows nothing and returns 0.
int ShowErrorMessage(const char* key);
// Shows the text in the modal message box.
void ShowMessageText(const char* text);
// The text of the key in the section "TIPS"; empty when missing, at most 254 characters.
std::string GetTipText(const char* key);
// The pet says the text in a speech bubble; false when the bubble could not be queued.
bool ShowPetMessage(const char* text);
void FireEvent(const std::string& event);
void FireEventArgs(const std::string& event, const std::string& arguments);
