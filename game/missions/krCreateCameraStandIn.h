#pragma once
// Stand-in for the scripted camera node until it is built: its key-frame
// build, which viscams runs before it saves the mission, only tells the
// watcher. Delete when the scripted camera node lands.
#include "engine/core/base/krClass.h"

#include <cstdint>
#include <functional>
#include <string>

// A scripted camera of the mission.
class krCreateCamera : public krMessageReceiver
{
    KR_CLASS(krCreateCamera, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krCreateCamera>&) {}
    // Bakes the visibility of each key frame.
    void BuildKeyFrames();
};

// Hears "BuildKeyFrames <entity id>". An empty watcher (the default) hears nothing.
using krCreateCameraWatcher = std::function<void(const std::string& call)>;
void SetCreateCameraWatcher(krCreateCameraWatcher watcher);
