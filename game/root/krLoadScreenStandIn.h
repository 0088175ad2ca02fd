#pragma once
// Stand-in for the loading screen until the game root builds it: a main-loop
// process that, when told the world has loaded, builds the level, reads the
// mission and starts the level as the loading screen does, then gives the
// screen to the game layer and unmounts the level archive. Delete when
// krLoadScreen lands.
#include "engine/core/base/krString.h"
#include "engine/runtime/krMLP.h"

class krGameContext;

class krLoadScreen : public krMLP
{
public:
    krLoadScreen(const krString& menuName, krGameContext* context, bool input, bool fastLoad);
    // Leaves the engine's stack, and the engine without a current MLP when it was current.
    ~krLoadScreen() override;

    // The world has loaded: the rest of the load.
    void Finish();

    const krString& GetMenuName() const { return menuName_; }
    bool GetInput() const { return input_; }
    bool GetFastLoad() const { return fastLoad_; }

private:
    krString menuName_;
    krGameContext* context_;
    bool input_;
    bool fastLoad_;
};
