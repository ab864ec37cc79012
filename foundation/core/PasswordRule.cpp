/*
 * Checks a password for emptiness, then length in bytes, then characters, so a 20-byte one with
 * blanks is reported for its length.
 */
#include "foundation/core/PasswordRule.h"

const char* PasswordFault(const std::string& password)
{
    if (password.empty())
        return "密码不能为空";
    if (password.size() < 6 || password.size() > 16)
        return "密码长度不合规范";
    for (char c : password) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 33 || byte > 126)
            return "密码使用了不合规范的字符";
    }
    return nullptr;
}
