#pragma once
// The debug drawings a game's console commands switch on and off. They belong
// to the game: a new game starts with them all off, and they outlast its
// levels.
struct krDebugViewSwitches
{
    // showcollisionfaces, showcollision
    bool collisionFaces = false;
    bool collisionWireframe = false;
    // shownodes
    bool carNetNodes = false;
    // showroad, animategrow, animateweight (also calcpath)
    bool road = false;
    bool roadGrow = false;
    bool roadWeight = false;
    // Which way the road's centre lines sweep; every graph of the game turns it.
    bool roadWeightFalling = false;
};
