// The secret the IM server checks for an account: the Base64 text (24 characters) of the MD5 of the
// password's bytes. The client signs in with it in place of the password, so the typed password
// never leaves the program.
#pragma once

#include <string>

// From the typed password, or from a stored 16-byte digest of it (isDigest): the stored digest is
// the password's MD5 and counts only when it has 16 bytes and its first byte is not zero; an unset
// digest's bytes are taken as a password.
std::string ImLoginSecret(const std::string& password, bool isDigest);
