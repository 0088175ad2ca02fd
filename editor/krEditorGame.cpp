/*
 * Holds the editor's program-wide game state in plain globals: the running game, which nothing
 * here owns, and the published selection together with its scene.
 */
#include "editor/krEditorGame.h"

#include "engine/runtime/krEngine.h"

#include <utility>

namespace
{
krRunningGame* currentGame = nullptr;
krEditorPublished published;
} // namespace

krRunningGame* CurrentGameLayerOrNull()
{
    return currentGame;
}

void SetCurrentGameLayer(krRunningGame* game)
{
    currentGame = game;
}

void RestoreGameWorkingDirectory()
{
    if (currentGame) krEngine::Global().RestoreWorkingDirectory();
}

const krEditorPublished& PublishedEditorSelection()
{
    return published;
}

void PublishEditorSelection(krScene* scene, std::vector<int32_t> ids)
{
    published.scene = scene;
    published.ids = std::move(ids);
}

void ForgetPublishedScene(const krScene* scene)
{
    // Clears the scene and its ids together, so no ids outlive their scene.
    if (published.scene == scene) PublishEditorSelection(nullptr, {});
}

std::vector<ui::WindowId>& EditorGameWindows()
{
    static std::vector<ui::WindowId> windows;
    return windows;
}
