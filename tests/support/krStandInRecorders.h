#pragma once
// Recorders of what the stand-ins are asked while the recorder lives: each puts
// itself in as its stand-in's watcher and takes itself out when it goes. Those
// of the game's stand-ins are in krGameStandInRecorders.h.
#include "engine/core/base/krWeakHandle.h"
#include "engine/core/math/krColor.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class krFont;
class krShader;

class StandInRecorder
{
public:
    StandInRecorder() = default;
    StandInRecorder(const StandInRecorder&) = delete;
    StandInRecorder& operator=(const StandInRecorder&) = delete;
};

// Runs of a stand-in that only tells its watcher that it ran, given the setter
// of that watcher.
class StandInCallCounter : StandInRecorder
{
public:
    using SetWatcher = void (*)(std::function<void()>);
    explicit StandInCallCounter(SetWatcher setWatcher);
    ~StandInCallCounter();

    int count = 0;

private:
    SetWatcher setWatcher_;
};
