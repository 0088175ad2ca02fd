#pragma once
// Stand-in for the music nodes until the mission triggers are built: the list of
// live nodes, each keeping the update records it was given. Delete when the
// music node lands.
#include "engine/core/scene/krPhaseMessages.h"

#include <vector>

class krPlayMusic
{
public:
    krPlayMusic() { Live().push_back(this); }
    ~krPlayMusic() { std::erase(Live(), this); }
    krPlayMusic(const krPlayMusic&) = delete;
    krPlayMusic& operator=(const krPlayMusic&) = delete;

    // The live nodes, oldest first.
    static std::vector<krPlayMusic*>& Live()
    {
        static std::vector<krPlayMusic*> live;
        return live;
    }

    void Update(const krUpdateData& update) { updates.push_back(update); }

    std::vector<krUpdateData> updates;
};
