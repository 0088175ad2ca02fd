#pragma once
// What belongs to one game and says which: the owners of models, whose nodes
// make effects and turrets for the owner's game.
class krMessageReceiver;
class krRunningGame;

class krGameMember
{
public:
    virtual krRunningGame& Game() const = 0;

protected:
    ~krGameMember() = default;
};

// The game of the receiver when it is a member of one; otherwise (and for
// null) a game that answers as no game does.
krRunningGame& GameOf(const krMessageReceiver* receiver);
