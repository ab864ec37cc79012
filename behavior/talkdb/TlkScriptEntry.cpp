/*
 * Cuts a script's bytes from its file's text, testing the range by subtraction so offset plus
 * length cannot wrap.
 */
#include "behavior/talkdb/TlkScriptEntry.h"

bool TlkScriptEntry::TextIn(const std::string& fileText, std::string& out) const
{
    out.clear();
    if (offset > fileText.size() || length > fileText.size() - offset)
        return false;
    out.assign(fileText, offset, length);
    return true;
}
