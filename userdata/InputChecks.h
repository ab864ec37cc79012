// Checks of what a user types into the account forms. CheckUserName and CheckPassword report a
// failure by throwing the message text (a const char*, GBK) that the form shows.
#pragma once

#include <string>

struct SysDateFields;

bool CheckUserName(const std::string& name);
bool CheckPassword(const std::string& password);
bool IsValidEmail(const std::string& address);
// A well-formed identity number whose holder is 18 or older today (local time).
bool IsValidIdCard(const std::string& number);
// As IsValidIdCard on the given day; invalid without a day.
bool IsValidIdCardOn(const std::string& number, const SysDateFields* today);
