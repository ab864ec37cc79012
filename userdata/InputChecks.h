// Checks of what a user types into the account forms. CheckUserName and CheckPassword report a
// failure by throwing the message text (a const char*, GBK) that the form shows.
#pragma once

#include <string>

struct SysDateFields;

bool CheckUserName(const std::string& name);
// Whether an account's name can stand as one folder name under the program's folders: 1 to 16
// ASCII letters, digits and underscores beginning with a small letter, and no device name. Accounts
// made elsewhere may be shorter than the form allows, so this is not CheckUserName.
bool IsPlainFolderName(const std::string& name);
bool CheckPassword(const std::string& password);
bool IsValidEmail(const std::string& address);
// A well-formed identity number whose holder is 18 or older today (local time).
bool IsValidIdCard(const std::string& number);
// As IsValidIdCard on the given day; invalid without a day.
bool IsValidIdCardOn(const std::string& number, const SysDateFields* today);
