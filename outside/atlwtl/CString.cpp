/*
 * Implements the string operations that need more than one call on the underlying std::string.
 * Lengths and indexes count bytes, not characters, and only the search checks where double-byte
 * characters begin. Trimming changes the string in place, while slicing returns new strings.
 * GetBuffer may pad the string, so ReleaseBuffer has to follow it to restore the real length.
 */
#include "outside/atlwtl/CString.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/core/TextConv.h"
#include "outside/atlwtl/CModuleState.h"

namespace ATL {

CString::CString(LPCWSTR pwsz)
{
    WideToAnsi(reinterpret_cast<const char16_t*>(pwsz), m_str);
}

void CString::FormatV(LPCSTR pszFormat, va_list args)
{
    va_list copy;
    // Measuring uses up an argument list, so the first pass runs on a copy and args stays intact
    // for the second.
    va_copy(copy, args);
    const int n = std::vsnprintf(NULL, 0, pszFormat, copy);
    va_end(copy);
    if (n < 0) {
        m_str.clear();
        return;
    }
    // The extra byte holds the terminator vsnprintf writes: for "abc", n is 3, the buffer 4 bytes
    // and the final length 3. Because m_str is replaced last, the arguments may point into this
    // same string.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(&out[0], out.size(), pszFormat, args);
    out.resize(static_cast<size_t>(n));
    m_str.swap(out);
}

void CString::Format(LPCSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::AppendFormat(LPCSTR pszFormat, ...)
{
    CString tail;
    va_list args;
    va_start(args, pszFormat);
    tail.FormatV(pszFormat, args);
    va_end(args);
    m_str += tail.m_str;
}

BOOL CString::LoadString(UINT nID)
{
    // Read as UTF-16 and convert: the ANSI call cannot tell how long the text really is.
    const WCHAR* text = NULL;
    // With a buffer size of 0, LoadStringW hands back a pointer to the resource text itself and
    // returns its length. That text need not be terminated, hence the counted copy below.
    const int n = ::LoadStringW(CModuleState::GetResourceInstance(), nID, reinterpret_cast<LPWSTR>(&text), 0);
    m_str.clear();
    if (n <= 0 || text == NULL)
        return FALSE;
    const std::u16string wide(reinterpret_cast<const char16_t*>(text), static_cast<size_t>(n));
    WideToAnsi(wide.c_str(), m_str);
    return TRUE;
}

CString CString::Left(int nCount) const
{
    if (nCount <= 0)
        return CString();
    return CString(m_str.substr(0, static_cast<size_t>(nCount)).c_str());
}

CString CString::Mid(int iFirst) const
{
    return Mid(iFirst, GetLength());
}

CString CString::Mid(int iFirst, int nCount) const
{
    // A negative start moves to 0 without shortening the count: Mid(-2, 3) of "abcde" gives "abc".
    if (iFirst < 0)
        iFirst = 0;
    if (nCount <= 0 || iFirst >= GetLength())
        return CString();
    const std::string part = m_str.substr(static_cast<size_t>(iFirst), static_cast<size_t>(nCount));
    return CString(part.data(), static_cast<int>(part.size()));
}

CString CString::Right(int nCount) const
{
    if (nCount <= 0)
        return CString();
    if (nCount >= GetLength())
        return *this;
    return Mid(GetLength() - nCount);
}

bool CString::IsCharStart(size_t index) const
{
    // A trail byte can only be told by walking from the start. With the GBK bytes 95 5C, a search
    // for a backslash hits index 1, but i steps from 0 to 2, so the hit is rejected. A lead byte
    // at the very end counts as a single byte.
    size_t i = 0;
    while (i < index)
        i += (::IsDBCSLeadByte(static_cast<BYTE>(m_str[i])) && i + 1 < m_str.size()) ? 2 : 1;
    return i == index;
}

int CString::Find(char ch, int iStart) const
{
    const char sub[2] = {ch, '\0'};
    return Find(sub, iStart);
}

int CString::Find(LPCSTR pszSub, int iStart) const
{
    if (pszSub == NULL || iStart < 0)
        return -1;
    size_t pos = static_cast<size_t>(iStart);
    for (;;) {
        pos = m_str.find(pszSub, pos);
        if (pos == std::string::npos)
            return -1;
        if (IsCharStart(pos))
            return static_cast<int>(pos);
        ++pos;
    }
}

namespace {
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
}  // namespace

CString& CString::TrimLeft()
{
    size_t i = 0;
    while (i < m_str.size() && IsSpace(m_str[i]))
        ++i;
    m_str.erase(0, i);
    return *this;
}

CString& CString::TrimRight()
{
    // GBK trail bytes are never white space, so trimming from the end cannot split a character.
    size_t n = m_str.size();
    while (n > 0 && IsSpace(m_str[n - 1]))
        --n;
    m_str.resize(n);
    return *this;
}

CString& CString::Trim()
{
    return TrimRight().TrimLeft();
}

LPSTR CString::GetBuffer(int nMinBufferLength)
{
    if (nMinBufferLength > GetLength())
        m_str.resize(static_cast<size_t>(nMinBufferLength));
    return &m_str[0];
}

void CString::ReleaseBuffer(int nNewLength)
{
    if (nNewLength < 0)
        nNewLength = static_cast<int>(std::strlen(m_str.c_str()));
    // This only ever shortens the string; a larger length is ignored.
    if (nNewLength < GetLength())
        m_str.resize(static_cast<size_t>(nNewLength));
}

}  // namespace ATL
