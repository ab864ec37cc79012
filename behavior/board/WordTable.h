// The tags of the words the program knows and their word ids, read from "wordattr.htm" in
// "talktemplate.zip": lines "Xtag=id" (the first character is not part of the tag; blanks, tabs
// and "=" all separate), "/" starting a comment. It turns texts of tags into the id lists under
// which the game server keeps the pet's learned words.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class LearnedWords;

class WordTable {
public:
    // Replaces the table with the entry of "talktemplate.zip"; false (table unchanged) when the
    // entry cannot be read.
    bool Load(const char* entryName);
    // Replaces the table with the lines of the text; bad lines, repeated tags and repeated ids are
    // reported.
    void LoadText(const std::string& text);

    // Empties `ids`, then appends the id of every tag of the text (cut at blanks, tabs and the extra
    // separator). Returns the number of ids when every tag was known, else 0 (the ids of the known
    // tags stay in `ids`).
    int TextToIds(const char* text, std::vector<int>& ids, char extraSeparator) const;

    size_t Size() const { return tags_.size(); }

private:
    std::map<std::string, int32_t> tags_;
};

// Whether the owner taught the word of these five ids (an id of -1 is no id); the game-server
// client's learned words are asked only when there is at least one id.
bool IsWordLearnedTest(const int ids[5], LearnedWords& words);
