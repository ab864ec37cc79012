// A narrow text string in the thread's ANSI code page (GBK here). Searching steps over double-byte
// characters, so a trail byte is never taken for an ASCII character.
#pragma once

#include <windows.h>

#include <cstdarg>
#include <string>

namespace ATL {

class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(LPCSTR psz) : m_str(psz != NULL ? psz : "") {}
    CString(LPCSTR pch, int nLength)
        : m_str(pch != NULL && nLength > 0 ? std::string(pch, static_cast<size_t>(nLength)) : std::string())
    {
    }
    CString(char ch, int nRepeat = 1) : m_str(nRepeat > 0 ? static_cast<size_t>(nRepeat) : 0, ch) {}
    // Wide text, converted to the ANSI code page.
    CString(LPCWSTR pwsz);

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(LPCSTR psz)
    {
        m_str = psz != NULL ? psz : "";
        return *this;
    }

    operator LPCSTR() const { return m_str.c_str(); }
    LPCSTR GetString() const { return m_str.c_str(); }
    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    char GetAt(int i) const { return m_str.at(static_cast<size_t>(i)); }
    char operator[](int i) const { return GetAt(i); }

    CString& operator+=(const CString& s)
    {
        m_str += s.m_str;
        return *this;
    }
    CString& operator+=(LPCSTR psz)
    {
        if (psz != NULL)
            m_str += psz;
        return *this;
    }
    CString& operator+=(char ch)
    {
        m_str += ch;
        return *this;
    }
    friend CString operator+(const CString& a, const CString& b)
    {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(const CString& a, LPCSTR b)
    {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(LPCSTR a, const CString& b)
    {
        CString r(a);
        r += b;
        return r;
    }

    // Byte-wise comparison, and comparison ignoring case by the system's rules.
    int Compare(LPCSTR psz) const { return m_str.compare(psz != NULL ? psz : ""); }
    int CompareNoCase(LPCSTR psz) const { return ::lstrcmpiA(m_str.c_str(), psz != NULL ? psz : ""); }
    friend bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
    friend bool operator==(LPCSTR a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator!=(const CString& a, LPCSTR b) { return a.Compare(b) != 0; }
    friend bool operator!=(const CString& a, const CString& b) { return a.m_str != b.m_str; }
    friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }

    // printf formatting (the C library's narrow functions).
    void Format(LPCSTR pszFormat, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(LPCSTR pszFormat, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(LPCSTR pszFormat, va_list args);
    // The string resource of the module; FALSE (and the string empty) when there is none.
    BOOL LoadString(UINT nID);

    CString Left(int nCount) const;
    CString Mid(int iFirst) const;
    CString Mid(int iFirst, int nCount) const;
    CString Right(int nCount) const;
    // Byte index of the first match at or after iStart, or -1.
    int Find(char ch, int iStart = 0) const;
    int Find(LPCSTR pszSub, int iStart = 0) const;
    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();

    // Direct access: write at most nMinBufferLength bytes, then ReleaseBuffer (length from the
    // terminator when nNewLength is -1).
    LPSTR GetBuffer(int nMinBufferLength = 0);
    void ReleaseBuffer(int nNewLength = -1);

private:
    // Start of the character at each byte index that begins one.
    bool IsCharStart(size_t index) const;

    std::string m_str;
};

}  // namespace ATL

#ifndef _ATL_NO_AUTOMATIC_NAMESPACE
using namespace ATL;
#endif
