/*
 * Finish completes a level load in one call. It runs the layer's load to the end, makes the layer
 * current if this screen was current, loads the first recorded mission, and only then unmounts the
 * level archive.
 */
#include "game/root/krLoadScreenStandIn.h"

#include "engine/runtime/krEngine.h"
#include "game/root/krGameContext.h"
#include "game/root/krGameLayer.h"

krLoadScreen::krLoadScreen(const krString& menuName, krGameContext* context, bool input, bool fastLoad)
    : menuName_(menuName), context_(context), input_(input), fastLoad_(fastLoad)
{
    SetName(krString(u"LoadScreen"));
    // Load progress starts at 0 for each new screen.
    context->loadProgress = 0.0f;
}

krLoadScreen::~krLoadScreen()
{
    krEngine& engine = context_->GetEngine();
    engine.RemoveMLP(this);
    if (engine.GetCurrentMLP() == this) engine.SetMLP(nullptr, true);
}

void krLoadScreen::Finish()
{
    // The load may replace this screen; only the context is used after it.
    krGameContext* context = context_;
    krGameLayer* layer = context->gameLayer.get();
    // Without a layer or a recorded mission there is nothing to finish.
    if (!layer || layer->LoadedMissions.empty()) return;
    while (!layer->IsLoaded())
        context->loadProgress = layer->LoadStep();
    if (context->GetEngine().GetCurrentMLP() == this) context->GetEngine().SetMLP(layer, true);
    // The name is copied rather than referenced, so it stays whole even if the load changes
    // LoadedMissions.
    const krString mission = layer->LoadedMissions.front();
    context->LoadFoliageAndMenuScript(context->LoadLevel(mission, false, true, true));
    context->UnmountLevelArchive();
}
