// What receives the commands of a game movie: the running-game window implements it.
#pragma once

#include <string>
#include <vector>

class GameLogic {
public:
    virtual ~GameLogic() = default;
    // One command of the movie with its arguments; false when nobody took it.
    virtual bool OnGameCommand(const std::string& /*command*/, const std::vector<std::string>& /*arguments*/)
    {
        return false;
    }
};
