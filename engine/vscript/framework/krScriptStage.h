#pragma once
// The game side of a scheduler that drives visual scripts: the scripts its host
// started there, which go when the stage ends, whatever they did meanwhile, and
// the game's cameras. The owner of the scheduler makes the stage after the
// scheduler and ends it first; nodes find it through the scheduler they are
// called with. Main thread only.
#include "engine/core/scene/krScheduler.h"

#include <vector>

class krScriptCameraHost;
class krScriptMain;

class krScriptStage
{
public:
    // Without cameras the camera node moves none.
    explicit krScriptStage(krScheduler& scheduler, krScriptCameraHost* cameras = nullptr);
    // Discards every script it still holds.
    ~krScriptStage();
    krScriptStage(const krScriptStage&) = delete;
    krScriptStage& operator=(const krScriptStage&) = delete;

    // The stage of the scheduler; null when it has none.
    static krScriptStage* Of(const krScheduler& scheduler);

    krScheduler& GetScheduler() const { return scheduler_; }
    krScriptCameraHost* GetCameras() const { return cameras_; }
    // The stage keeps the script's reference from now on.
    void Adopt(krScriptMain& script);
    size_t GetScriptCount() const { return scripts_.size(); }

private:
    friend class krScriptMain;
    void Forget(krScriptMain& script);

    krScheduler& scheduler_;
    krScriptCameraHost* cameras_;
    std::vector<krScriptMain*> scripts_;
};
