/*
 * Stores one password per account and reads it back. Writing runs the password through Protect
 * (Windows data protection, then Base64) and WriteField puts the text into the archive; reading
 * goes back through ReadField and Recover. A field that Recover refuses is taken as the password
 * itself, and the read then calls the write to replace it. Failures are silent: the public write
 * and read return nothing.
 */
#include "userdata/AccountProfile.h"

#include <windows.h>
#include <wincrypt.h>

#include <cstring>

#include "foundation/data/ArchiveZip.h"
#include "foundation/core/CBase64.h"

namespace {

// Both calls leave their output in LocalAlloc'ed memory.
struct LocalBlob {
    DATA_BLOB blob = {};
    ~LocalBlob()
    {
        // Wiped before it is freed, because after Recover this memory holds the plain password.
        // The pointer stays null when the call failed, and then there is nothing to release.
        if (blob.pbData) {
            SecureZeroMemory(blob.pbData, blob.cbData);
            LocalFree(blob.pbData);
        }
    }
};

bool ReadField(const std::string& path, std::string& field)
{
    ArchiveZip zip;
    // The steps stop at the first failure, so ReadString runs only on an opened entry.
    return zip.Open(path.c_str(), true, 0) && zip.OpenEntry(AccountProfile::kFileName, nullptr) &&
           ReadString(zip, field);
}

void WriteField(const std::string& path, const std::string& field)
{
    ArchiveZip zip;
    if (zip.Open(path.c_str(), false, 0) && zip.NewEntry(AccountProfile::kFileName)) {
        WriteString(zip, field);
        zip.Close();
    }
}

}  // namespace

std::string AccountProfile::Protect(const std::string& password)
{
    if (password.empty())
        return std::string();
    // DATA_BLOB has no const form, hence the cast; CryptProtectData only reads its input.
    DATA_BLOB in = {static_cast<DWORD>(password.size()), reinterpret_cast<BYTE*>(const_cast<char*>(password.data()))};
    LocalBlob out;
    if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out.blob))
        return std::string();
    std::string field;
    // The length is passed along because protected bytes may contain zeros, which would cut a
    // terminated string short.
    PublicLib::CBase64().Encode(field, std::string(reinterpret_cast<const char*>(out.blob.pbData), out.blob.cbData));
    return field;
}

bool AccountProfile::Recover(const std::string& field, std::string& password)
{
    std::string bytes;
    PublicLib::CBase64().Decode(bytes, field);
    // Text that decodes to nothing is refused here, which also keeps &bytes[0] below on a real
    // byte.
    if (bytes.empty())
        return false;
    DATA_BLOB in = {static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(&bytes[0])};
    LocalBlob out;
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out.blob))
        return false;
    password.assign(reinterpret_cast<const char*>(out.blob.pbData), out.blob.cbData);
    return true;
}

void AccountProfile::WriteAccountProfile(const char* account, const char* password) const
{
    std::string folder;
    if (!account || !places_.MakeAccountFolder(account, folder))
        return;
    std::string plain = password ? password : "";
    std::string field = Protect(plain);
    // A password that cannot be protected is not saved at all rather than saved in the clear.
    WriteField(folder + kFileName, field);
}

void AccountProfile::ReadAccountProfile(const char* account, char buffer[256]) const
{
    std::string folder;
    if (!account || !buffer || !places_.AccountFolder(account, folder))
        return;
    std::string field;
    if (!ReadField(folder + kFileName, field))
        return;
    std::string password;
    // An empty field skips this branch and leaves password empty, so the caller gets an empty
    // string rather than an untouched buffer.
    if (!field.empty() && !Recover(field, password)) {
        // A file of an earlier version: the field is the password itself. Keep it protected from now on.
        password = field;
        WriteAccountProfile(account, password.c_str());
    }
    // One byte is kept for the terminator: 300 bytes are cut to 255 with the zero at buffer[255],
    // while 10 bytes put it at buffer[10].
    size_t n = password.size() < 255 ? password.size() : 255;
    std::memcpy(buffer, password.data(), n);
    buffer[n] = '\0';
}
