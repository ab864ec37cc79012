// The rule a password of an account keeps, shared by the account forms and the loopback world so
// both take the same passwords.
#pragma once

#include <string>

// Null when the password is one an account may have: 6 to 16 characters, each a printable
// character 33 to 126 (no blank, nothing beyond ASCII). Otherwise the text the forms show for the
// first rule it breaks (program code page).
const char* PasswordFault(const std::string& password);
