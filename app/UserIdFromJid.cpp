/*
 * Hashes the account part of an address; without an '@' the whole text counts.
 */
#include "app/UserIdFromJid.h"

#include "foundation/sys/SysChecksum.h"

int UserIdFromJid(const std::string& jid)
{
    const std::string account = jid.substr(0, jid.find('@'));
    return static_cast<int>(Crc32(std::string_view(account)));
}
