#pragma once
// Stand-in for the mission editor until the editor is built: the scene and the
// selection it publishes, and an application whose start fails, so that its
// run returns at once. The game layer that runs it owns it. Delete when the
// mission editor lands.
#include "engine/app/ui/krMFCApp.h"

#include <cstdint>
#include <vector>

class krScene;

class krMissionEditor : public krMFCApp
{
public:
    // Counts the starts; none gets as far as a window.
    bool InitInstance() override
    {
        ++runs;
        return false;
    }

    int32_t runs = 0;
    // The scene the editor edits; null until the editor sets it.
    krScene* scene = nullptr;
    // The entities selected in the editor.
    std::vector<int32_t> selection;
};
