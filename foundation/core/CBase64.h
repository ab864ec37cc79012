// Base64 with the standard alphabet and '=' padding, no line breaks. Decoding is lenient: it does
// not validate, a last group shorter than four characters counts as padded, and characters
// outside the alphabet count as 0.
#pragma once

#include <string>

namespace PublicLib {

class CBase64 {
public:
    CBase64() = default;
    virtual ~CBase64() = default;

    // Inputs are taken by value, so output and input may be the same string.
    void Encode(std::string& out, std::string in);
    void Decode(std::string& out, std::string in);
};

}  // namespace PublicLib
