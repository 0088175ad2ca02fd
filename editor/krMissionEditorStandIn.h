#pragma once
// Stand-in for the mission editor until the editor is built: the scene and the
// selection it publishes, and an application whose loop ends at once. The game
// layer that runs it owns it. Delete when the mission editor lands.
#include <cstdint>
#include <vector>

class krScene;

class krMissionEditor
{
public:
    int32_t runs = 0;
    // The scene the editor edits; null until the editor sets it.
    krScene* scene = nullptr;
    // The entities selected in the editor.
    std::vector<int32_t> selection;
};

// Runs the editor's application loop; the stand-in returns at once.
inline void RunMissionEditor(krMissionEditor& editor)
{
    ++editor.runs;
}
