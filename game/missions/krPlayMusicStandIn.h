#pragma once
// Stand-in for the music nodes until the mission triggers are built: the list of
// live nodes, whose updates only tell the watcher the record they were given.
// Delete when the music node lands.
#include "engine/core/scene/krPhaseMessages.h"

#include <functional>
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

    void Update(const krUpdateData& update);
};

// Hears each node's update; an empty watcher (the default) hears nothing.
using krPlayMusicWatcher = std::function<void(const krPlayMusic& node, const krUpdateData& update)>;
void SetPlayMusicWatcher(krPlayMusicWatcher watcher);
