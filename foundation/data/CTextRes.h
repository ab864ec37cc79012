// The text of one archive entry, loaded afresh (never shared) as a resource of the data manager.
#pragma once

#include <string>

class ResourceString;

class CTextRes {
public:
    // Loads `entryName` of the archive `archiveName` in the data folder; throws the text
    // "CTextRes无法构造" (const char*) when it cannot.
    CTextRes(const char* archiveName, const char* entryName);
    ~CTextRes();
    CTextRes(const CTextRes&) = delete;
    CTextRes& operator=(const CTextRes&) = delete;

    const std::string& GetText() const;
    void Release();

private:
    ResourceString* resource_ = nullptr;
};
