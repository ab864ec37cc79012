// The first stage of the talk scripts: a text of one or more named scripts cut into CR LF lines,
// comment and blank lines dropped, and every line turned into tokens, kept per script name. The
// lexer never fails: what it cannot place becomes a Text token, and the interpreter decides.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "behavior/stshared_ptr.h"

namespace FsmScript {

enum TokenKind : int {
    OpenBlock = 0,   // a line starting with '{'
    CloseBlock = 1,  // a line starting with '}'
    Command = 2,     // a line starting with '#': the command name
    Param = 3,       // every segment of a line after its first (" param=" separates them)
    Percent = 4,     // a line starting with '%'
    Text = 5,        // anything else: a branch label
    NameHeader = 6,  // "@name" without a name
    FileInfo = 7,    // "@fileinfo"
};

struct Token {
    int kind;
    std::string text;
};

using TokenPtr = fund::stshared_ptr<Token>;

class CLex {
public:
    explicit CLex(const std::string& text);
    virtual ~CLex();
    CLex(const CLex&) = delete;
    CLex& operator=(const CLex&) = delete;

    // Makes the tokens stored under exactly that name current; false (and no current list) when
    // the text holds no such script.
    bool SelectScript(const std::string& name);
    // The first token of the current list, or an empty pointer.
    TokenPtr PeekToken() const;
    // The same, taken off the list: a script's tokens can be consumed once.
    TokenPtr PopToken();

private:
    using TokenList = std::deque<TokenPtr>;

    static void DropBlankAndCommentLines(std::vector<std::string>& lines);
    static int ClassifyLine(const std::string& segment);
    // True for a "@name" header line, whose script name it sets; other lines add tokens.
    bool ParseLine(const std::string& line, std::string& scriptName);
    void AddToken(int kind, const std::string& text);
    // Stores the working list under the current name (the first script of a name wins).
    void StoreWorkingList();

    std::map<std::string, TokenList> scripts_;
    TokenList* current_ = nullptr;
    TokenList working_;
    std::string currentName_;
};

// Reads "name=value,name=value" into the map (a later equal name overwrites; pieces that are not
// exactly one name and one value are ignored; the map is not emptied first). Returns its size.
int ParseKeyValueList(const std::string& text, std::map<std::string, std::string>& map);

}  // namespace FsmScript
