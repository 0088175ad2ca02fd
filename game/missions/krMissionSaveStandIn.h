#pragma once
// Stand-ins for the mission writer and the scripted camera node until the
// mission triggers are built: the writer writes nothing and tells the watcher
// each dump it was asked for; a camera's key-frame build only tells the watcher.
// Delete when the mission triggers land.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"

#include <cstdint>
#include <functional>
#include <string>

class krScene;

class krSerializeSave
{
public:
    krSerializeSave(krScene* scene, int32_t dataVersion, bool byteSwap)
        : scene_(scene), dataVersion_(dataVersion), byteSwap_(byteSwap)
    {
    }
    // The dump of the entity with that id and everything it links to.
    void WriteDump(int32_t rootId, const krString& path);

private:
    krScene* scene_;
    int32_t dataVersion_;
    bool byteSwap_;
};

// A scripted camera of the mission.
class krCreateCamera : public krMessageReceiver
{
    KR_CLASS(krCreateCamera, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krCreateCamera>&) {}
    // Bakes the visibility of each key frame.
    void BuildKeyFrames();
};

// Hears "WriteDump <root id> <data version> <swap 0/1> <path>" and
// "BuildKeyFrames <entity id>". An empty watcher (the default) hears nothing.
using krMissionSaveWatcher = std::function<void(const std::string& call)>;
void SetMissionSaveWatcher(krMissionSaveWatcher watcher);
