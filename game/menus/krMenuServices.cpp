#include "game/menus/krMenuServices.h"

#include "engine/core/config/krVariables.h"
#include "engine/runtime/krEngine.h"

krInput* MenuInput()
{
    return krEngine::Global().GetInput();
}

bool MenuHasVideoDevice()
{
    return krEngine::Global().GetVideo() != nullptr;
}

krPropertyTable& MenuVariables()
{
    return krVariables;
}
