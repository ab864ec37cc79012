// Runs the "command" lines of talk scripts for the own pet: the pet centre's shops and package
// pages, and the answer to a pending buddy request.
#pragma once

#include "behavior/board/DashBoardBase.h"

class DBExecutorTLK : public DashBoardBase::Executor {
public:
    bool Execute(const std::string& word, int actor, const std::vector<std::string>& arguments,
                 std::string& result) override;
};
