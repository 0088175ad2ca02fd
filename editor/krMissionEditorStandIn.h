#pragma once
// Stand-in for the mission editor until the editor is built: the scene and the
// selection it publishes, and an application whose loop ends at once. Delete
// when the mission editor lands.
#include <cstdint>
#include <vector>

class krScene;

// The entities selected in the editor.
inline std::vector<int32_t> EditorSelection;
// The scene the editor edits; null until the editor sets it.
inline krScene* EditorScene = nullptr;

class krMissionEditor
{
public:
    int32_t runs = 0;
};

// Runs the editor's application loop; the stand-in returns at once.
inline void RunMissionEditor(krMissionEditor& editor)
{
    ++editor.runs;
}
