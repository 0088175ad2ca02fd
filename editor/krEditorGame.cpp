#include "editor/krEditorGame.h"

#include "engine/runtime/krEngine.h"

namespace
{
krRunningGame* currentGame = nullptr;
}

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
