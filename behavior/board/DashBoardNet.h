// The board that travels with a behaviour exchanged with a buddy's client. The sender fills one
// with the resolved texts of its script's references (keyed by their tag text) and the pet board's
// actors 0 to 2; the receiver reads it back and resolves the references against it. A board read
// from the wire holds the buddy's texts: they are received text and are shown escaped.
#pragma once

#include "behavior/board/DashBoardBase.h"

class DashBoardNet : public DashBoardBase {
public:
    explicit DashBoardNet(BoardHost* host) : DashBoardBase(host) {}

    // Writes, or reads the buddy's frame (false when it is short or damaged: the values then stay
    // empty, and the board still counts as received).
    bool Serialize(Archive& archive);

    // True once the board was read from a buddy's frame.
    bool IsReceived() const { return received_; }
    // The text kept under a reference's tag text; false when there is none.
    bool FindText(const std::string& tagText, std::string& out);

private:
    bool received_ = false;
};
