// Packs the sample data set: every folder <src>/<archive>/ becomes <out>/<archive>.zip (entry
// names are the paths below the folder, with '/'), and every loose .ini file is copied to <out>.
// Text files are converted from UTF-8 (the sources) to GBK (what the program reads). Entries that
// the program reads as password-protected texts (*.txt, *.tlk) are encrypted with the password
// read from --password-file; the password is never printed. The talk files of <src>/tlk/ are
// indexed into "tlk.img" of emofiles.zip. With --generated DIR, the files of DIR/<archive>/ (made
// by the build, such as the sample pet's model files) join the archive of that name. The chat's
// emoticons, <src>/face/, are copied as loose files to <out>/face/: the chat controls open them by
// path; so are the mini-games' movies, <src>/games/, to <out>/games/.
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "data/TlkImgWriter.h"
#include "data/ZipBuilder.h"

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool IsText(const std::string& ext)
{
    static const char* const kText[] = {".txt", ".ini", ".htm", ".tlk", ".emo", ".cfg", ".csv", ".npc"};
    return std::find_if(std::begin(kText), std::end(kText), [&](const char* e) { return ext == e; }) != std::end(kText);
}

bool NeedsPassword(const std::string& ext)
{
    return ext == ".txt" || ext == ".tlk";
}

bool ReadFile(const fs::path& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    out = all.str();
    return true;
}

bool ToGbk(const std::string& utf8, std::string& out)
{
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    std::vector<char> buffer(utf8.size() * 2 + 16);
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* outPtr = buffer.data();
    size_t outLeft = buffer.size();
    size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1))
        return false;
    out.assign(buffer.data(), buffer.size() - outLeft);
    return true;
}

bool LoadData(const fs::path& file, std::string& data)
{
    std::string raw;
    if (!ReadFile(file, raw)) {
        std::fprintf(stderr, "datapack: cannot read %s\n", file.c_str());
        return false;
    }
    if (!IsText(Lower(file.extension().string()))) {
        data = raw;
        return true;
    }
    if (!ToGbk(raw, data)) {
        std::fprintf(stderr, "datapack: %s is not UTF-8 text that GBK can hold\n", file.c_str());
        return false;
    }
    return true;
}

// The index of the talk files of the folder (their GBK form, as packed); empty when there is none.
bool IndexTalkFiles(const fs::path& folder, std::string& image)
{
    image.clear();
    if (!fs::is_directory(folder))
        return true;
    std::vector<fs::path> files;
    for (const auto& item : fs::directory_iterator(folder)) {
        if (item.is_regular_file() && Lower(item.path().extension().string()) == ".tlk")
            files.push_back(item.path());
    }
    std::sort(files.begin(), files.end());
    TlkImgWriter writer;
    for (const fs::path& file : files) {
        std::string data;
        if (!LoadData(file, data))
            return false;
        writer.Add(TlkImgWriter::IndexTalkText(file.filename().string(), data));
    }
    image = writer.Image();
    return true;
}

struct ExtraEntry {
    std::string name;
    std::string data;
};

bool SaveZip(const ZipBuilder& zip, const fs::path& archive)
{
    fs::path temp = archive;
    temp += ".part";
    if (!zip.Save(temp.string())) {
        std::fprintf(stderr, "datapack: cannot write %s\n", archive.c_str());
        return false;
    }
    fs::rename(temp, archive);
    return true;
}

// Packs the files below `folder`, and below `generated` when that folder exists (files the build
// made for the same archive), into one archive.
bool PackFolder(const fs::path& folder, const fs::path& generated, const fs::path& archive, const std::string& password,
                const std::vector<ExtraEntry>& extra)
{
    std::vector<std::pair<fs::path, fs::path>> files;
    for (const fs::path& base : {folder, generated}) {
        if (base.empty() || !fs::is_directory(base))
            continue;
        for (const auto& item : fs::recursive_directory_iterator(base)) {
            if (item.is_regular_file())
                files.emplace_back(fs::relative(item.path(), base), item.path());
        }
    }
    std::sort(files.begin(), files.end());
    ZipBuilder zip;
    for (const ExtraEntry& entry : extra)
        zip.Add(entry.name, entry.data);
    for (const auto& [relative, file] : files) {
        std::string name = relative.generic_string();
        if (name.find("..") != std::string::npos || name.find(':') != std::string::npos) {
            std::fprintf(stderr, "datapack: entry name %s refused\n", name.c_str());
            return false;
        }
        std::string data;
        if (!LoadData(file, data))
            return false;
        std::string ext = Lower(file.extension().string());
        zip.Add(name, data, ZipBuilder::kDeflated, NeedsPassword(ext) ? password : std::string());
    }
    return SaveZip(zip, archive);
}

// Copies the files of a folder (not its subfolders) into `to`, made when missing.
bool CopyLoose(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    fs::create_directories(to, ec);
    for (const auto& item : fs::directory_iterator(from)) {
        if (!item.is_regular_file())
            continue;
        std::string data;
        if (!LoadData(item.path(), data))
            return false;
        std::ofstream file(to / item.path().filename(), std::ios::binary | std::ios::trunc);
        file.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!file) {
            std::fprintf(stderr, "datapack: cannot write %s\n", item.path().filename().c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    fs::path src, out, passwordFile, generated;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i];
        if (key == "--src")
            src = argv[i + 1];
        else if (key == "--out")
            out = argv[i + 1];
        else if (key == "--password-file")
            passwordFile = argv[i + 1];
        else if (key == "--generated")
            generated = argv[i + 1];
    }
    if (src.empty() || out.empty() || passwordFile.empty()) {
        std::fprintf(stderr, "usage: datapack --src DIR --out DIR --password-file FILE [--generated DIR]\n");
        return 2;
    }
    std::string password;
    if (!ReadFile(passwordFile, password)) {
        std::fprintf(stderr, "datapack: cannot read the password file\n");
        return 1;
    }
    while (!password.empty() && (password.back() == '\n' || password.back() == '\r'))
        password.pop_back();
    std::error_code ec;
    fs::create_directories(out, ec);
    std::string talkIndex;
    if (!IndexTalkFiles(src / "tlk", talkIndex))
        return 1;
    std::vector<ExtraEntry> indexEntry;
    if (!talkIndex.empty())
        indexEntry.push_back({"tlk.img", talkIndex});
    bool indexPacked = false;
    std::vector<fs::path> items;
    for (const auto& item : fs::directory_iterator(src))
        items.push_back(item.path());
    std::sort(items.begin(), items.end());
    for (const fs::path& item : items) {
        // Python leaves its byte-code caches beside the picture scripts; they are no data.
        if (item.filename() == "__pycache__")
            continue;
        if (fs::is_directory(item) && (item.filename() == "face" || item.filename() == "games")) {
            if (!CopyLoose(item, out / item.filename()))
                return 1;
        } else if (fs::is_directory(item)) {
            const bool emofiles = item.filename() == "emofiles";
            const fs::path made = generated.empty() ? fs::path() : generated / item.filename();
            if (!PackFolder(item, made, out / (item.filename().string() + ".zip"), password,
                            emofiles ? indexEntry : std::vector<ExtraEntry>()))
                return 1;
            indexPacked = indexPacked || emofiles;
        } else if (Lower(item.extension().string()) == ".ini") {
            std::string data;
            if (!LoadData(item, data))
                return 1;
            std::ofstream file(out / item.filename(), std::ios::binary | std::ios::trunc);
            file.write(data.data(), static_cast<std::streamsize>(data.size()));
            if (!file) {
                std::fprintf(stderr, "datapack: cannot write %s\n", item.filename().c_str());
                return 1;
            }
        }
    }
    if (!indexEntry.empty() && !indexPacked) {
        ZipBuilder zip;
        zip.Add(indexEntry[0].name, indexEntry[0].data);
        if (!SaveZip(zip, out / "emofiles.zip"))
            return 1;
    }
    return 0;
}
