// A fresh empty folder for one test, removed with everything in it afterwards. Path() is the
// program's name for it (what the code under test is given), Native(name) the C library's name of
// a file inside it (what the fixture builder writes to).
#pragma once

#include <string>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Ends with the separator the program uses.
    const std::string& Path() const { return path_; }
    std::string Native(const std::string& name = std::string()) const;
    // Writes a file (program name relative to the folder) with the C library.
    void WriteFile(const std::string& name, const std::string& data) const;

private:
    std::string path_;
    std::string native_;
};
