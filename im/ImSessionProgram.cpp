/*
 * Passes what the IM session reports either to the live hub or to the shell, and converts between
 * the session's UTF-8 and the hub's UTF-16. The hub is looked up anew on each call, so events that
 * arrive while there is none are dropped, not kept for later. Shell calls fall back to an empty or
 * default answer when no shell was given.
 */
#include "im/ImSessionProgram.h"

#include <cstdint>
#include <cstdio>

#include "foundation/core/Log.h"
#include "im/IMHost.h"
#include "im/IMServer.h"
#include "im/ImConnectionText.h"

void ImSessionProgram::PostIMText(const std::string& sender, const std::string& text)
{
    if (IMServer* hub = IMServer::Instance())
        hub->PostChatText(sender, ImUtf8ToWide(text));
}

void ImSessionProgram::NotifyBuddyOnline(int userId)
{
    if (IMServer* hub = IMServer::Instance())
        hub->WatchBuddy(userId, 2);
}

void ImSessionProgram::NotifyBuddyOffline(int userId)
{
    if (IMServer* hub = IMServer::Instance())
        hub->WatchBuddy(userId, 3);
}

std::string ImSessionProgram::GetTipText(const char* key)
{
    // A null key is answered like a missing shell, with an empty tip, and never reaches the shell.
    return shell_ != nullptr && key != nullptr ? shell_->TipText(key) : std::string();
}

void ImSessionProgram::ShowPetMessage(const std::string& text)
{
    if (shell_ != nullptr)
        shell_->SayPetMessage(text.c_str());
}

void ImSessionProgram::FillOwnRecord(PetInfo& own)
{
    if (shell_ != nullptr)
        shell_->FillOwnRecord(own);
}

const PetLevelTable& ImSessionProgram::Levels()
{
    // Without a shell the base class supplies its table, which lives in a static, so the returned
    // reference stays valid.
    return shell_ != nullptr ? shell_->Levels() : ImSessionHost::Levels();
}

bool ImSessionProgram::RaisePetEvent(const char* event, const char* attribute)
{
    if (shell_ == nullptr)
        return false;
    // The true below only says that the shell was told; its own outcome is not reported back.
    // False makes the session log the event.
    shell_->RaisePetEvent(event, attribute);
    return true;
}

ImSessionHost::BuddyAnswer ImSessionProgram::OnBuddyRequest(const std::string& jid)
{
    Log(LogLevel::kInfo, LogTag::kIm, ConsoleColor::kDefault, "buddy request from %s: the buddy list asks the user\n",
        jid.c_str());
    std::fflush(stdout);
    // Neither accepts nor refuses, so the request stays open until AnswerBuddyRequest is called.
    return BuddyAnswer::Later;
}

void ImSessionProgram::OnConnectionChanged(bool connected, int state)
{
    // The state matters only for a loss; once the connection is back it is ignored.
    if (IMServer* hub = IMServer::Instance())
        hub->OnConnectionChanged(connected, connected ? ImConnectionBackText() : ImConnectionLostText(state));
}

// Decodes strictly: overlong forms, encoded surrogates, values above U+10FFFF and truncated
// sequences all count as malformed.
std::u16string ImUtf8ToWide(const std::string& text)
{
    std::u16string out;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        uint32_t code = 0;
        // Stays 0 for a byte that cannot start a sequence, such as a stray continuation byte 0x80
        // or 0xF8 and above, and that marks it as malformed below.
        size_t length = 0;
        // The smallest code that needs this many bytes. C0 80 decodes to 0, which is below 0x80,
        // so it is refused as overlong.
        uint32_t least = 0;
        if (lead < 0x80) {
            code = lead;
            length = 1;
        } else if ((lead & 0xE0) == 0xC0) {
            code = lead & 0x1F;
            length = 2;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0F;
            length = 3;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            code = lead & 0x07;
            length = 4;
            least = 0x10000;
        }
        // The length test comes first, so the loop never reads past the end when the text stops
        // inside a sequence.
        bool ok = length != 0 && i + length <= n;
        for (size_t k = 1; ok && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                ok = false;
            else
                code = (code << 6) | (next & 0x3F);
        }
        if (ok && length > 1 && (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
            ok = false;
        if (!ok) {
            out += u'\xFFFD';
            // Steps over one byte only, so a valid character right behind a broken lead survives:
            // E4 41 gives U+FFFD and then "A".
            ++i;
            continue;
        }
        // Beyond 16 bits a surrogate pair is needed: U+1F600 leaves 0xF600, which splits into D83D
        // and DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
        i += length;
    }
    return out;
}

std::string ImWideToUtf8(const std::u16string& text)
{
    std::string out;
    // Three bytes per unit is the upper bound: a single unit takes at most three, and a pair takes
    // four for its two units.
    out.reserve(text.size() * 3);
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t code = text[i];
        // Joins a high surrogate with the low one directly behind it, D83D DE00 giving U+1F600;
        // the extra increment keeps the low half from being read again as a lone surrogate.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        // The lead byte shows the length and each following byte carries six bits: U+4F60 takes
        // the three-byte branch and becomes E4 BD A0.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}
