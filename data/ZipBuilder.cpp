/*
 * Collects entries in memory and writes them out in one pass when Save is called. Plain entries
 * are compressed by minizip itself; those with a password are deflated and encrypted here, then
 * stored through minizip's raw mode. An empty password means no encryption. The first failure ends
 * the loop, but the archive is still closed.
 */
#include "data/ZipBuilder.h"

#include <cstdlib>

#include "common/native/minizip.h"
#include "common/native/zlib.h"
#include "foundation/data/ZipCrypto.h"

namespace {

// Raw deflate, as a zip entry holds it.
bool Deflate(const std::string& data, std::string& out)
{
    // Negative window bits leave out the zlib header and trailer.
    z_stream s = {};
    if (deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // deflateBound covers the worst case, so a single Z_FINISH call can complete the stream.
    out.resize(deflateBound(&s, static_cast<uLong>(data.size())) + 16);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = reinterpret_cast<Bytef*>(&out[0]);
    s.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return rc == Z_STREAM_END;
}

}  // namespace

ZipBuilder& ZipBuilder::Add(const std::string& name, const std::string& data, Method method,
                            const std::string& password)
{
    entries_.push_back({name, data, method, password});
    return *this;
}

ZipBuilder& ZipBuilder::AddFolder(const std::string& name)
{
    std::string folder = name;
    // An empty name becomes "/".
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    entries_.push_back({folder, std::string(), kStored, std::string()});
    return *this;
}

bool ZipBuilder::Save(const std::string& path) const
{
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const Entry& e : entries_) {
        zip_fileinfo info = {};
        info.tmz_date.tm_year = 2020;
        info.tmz_date.tm_mday = 1;
        // Computed over the original data, before compression or encryption, as the zip format
        // requires.
        const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size()));
        if (e.password.empty()) {
            int level = e.method == kDeflated ? Z_DEFAULT_COMPRESSION : 0;
            // The enum values double as zip method numbers. An empty entry is opened and closed
            // without a write.
            ok = zipOpenNewFileInZip(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, e.method, level) ==
                     ZIP_OK &&
                 (e.data.empty() ||
                  zipWriteInFileInZip(zip, e.data.data(), static_cast<unsigned>(e.data.size())) == ZIP_OK);
            // The close stands before "&& ok" so that it runs even after a failed write.
            ok = zipCloseFileInZip(zip) == ZIP_OK && ok;
        } else {
            // The system's minizip encrypts with a cipher that standard zip readers refuse (on
            // 64-bit it reads zlib's CRC table through a wider type), so protected entries are
            // compressed and encrypted here and handed to minizip raw, flagged as encrypted.
            std::string body = e.data;
            if (e.method == kDeflated && !Deflate(e.data, body)) {
                ok = false;
                // No entry has been opened yet, so only the archive itself needs closing.
                break;
            }
            // One cipher serves header and body, in this order, because its state advances with
            // each byte.
            ZipCipher cipher(e.password.c_str());
            // The 12-byte encryption header: ten filler bytes, then the top two CRC bytes, by
            // which a reader can check the password. A CRC of 0x12345678 supplies 0x34, then 0x12.
            std::string raw(12, '\0');
            for (int i = 0; i < 10; ++i)
                raw[static_cast<size_t>(i)] = static_cast<char>(cipher.Encrypt(static_cast<uint8_t>(std::rand() >> 7)));
            raw[10] = static_cast<char>(cipher.Encrypt(static_cast<uint8_t>(crc >> 16)));
            raw[11] = static_cast<char>(cipher.Encrypt(static_cast<uint8_t>(crc >> 24)));
            for (char c : body)
                raw += static_cast<char>(cipher.Encrypt(static_cast<uint8_t>(c)));
            // The 1 after the level selects raw mode; the final 1 sets flag bit 0, which marks the
            // entry as encrypted.
            ok = zipOpenNewFileInZip4(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, e.method,
                                      Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr,
                                      0, 0, 1) == ZIP_OK &&
                 zipWriteInFileInZip(zip, raw.data(), static_cast<unsigned>(raw.size())) == ZIP_OK;
            // In raw mode minizip sees only the encrypted bytes, so the original size and CRC must
            // be supplied.
            ok = zipCloseFileInZipRaw(zip, static_cast<uLong>(e.data.size()), crc) == ZIP_OK && ok;
        }
        if (!ok)
            break;
    }
    if (zipClose(zip, nullptr) != ZIP_OK)
        ok = false;
    return ok;
}
