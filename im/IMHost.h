// What instant messaging asks of the shell around it: the own IM record filled from the game data,
// the pet events of a visit raised, the buddy handshake's tips and how the pet says them, and the
// minutes of no input before the user counts as away, the level table of the pet records, and the
// two-pet session over a session controller. The program's answer is the shell's; the IM
// face is given it when it is made and hands it to each session controller and hub it makes.
#pragma once

#include <string>

class PetLevelTable;
class im_manager_t;
class multicat_t;
struct PetInfo;

class IMHost {
public:
    // Fills the own record from the game data (pet, owner card, colours, items, level); the
    // address, status, status text and signature stay IM's.
    virtual void FillOwnRecord(PetInfo& own) = 0;
    // Raises a pet event with its attribute text (such as "twopet" and "travelstart").
    virtual void RaisePetEvent(const char* event, const char* attribute) = 0;
    // The tip text of a key (GBK, "%s"/"%d" for its arguments); empty when there is none.
    virtual std::string TipText(const char* key) = 0;
    // The pet says the text; false when it could not.
    virtual bool SayPetMessage(const char* text) = 0;
    // Minutes without input before the presence goes to away.
    virtual int AutoAwayMinutes() = 0;
    // The levels of the game tables, which a buddy's decoded record gets its level by.
    virtual const PetLevelTable& Levels() = 0;
    // A two-pet session over the controller, which takes it from the caller; null when the
    // program has none to make (no pets on the desktop).
    virtual multicat_t* NewTwoPetSession(im_manager_t& session) = 0;

protected:
    ~IMHost() = default;
};
