/*
 * Appends the factories of the sound-creation, sound-destruction, music and model nodes to the
 * registry list. Each factory is a function-local static, so every call appends the same four
 * pointers again.
 */
#include "game/missions/actions/krSoundAndModelFactories.h"

#include "game/missions/actions/krCreateSound.h"
#include "game/missions/actions/krDestroySound.h"
#include "game/missions/actions/krPlayMusic.h"
#include "game/missions/actions/krShowModel.h"

void AppendSoundAndModelFactories(std::vector<const krSerializeFactory*>& factories)
{
    static const krTriggerClassFactory<krCreateSound> createSound;
    static const krTriggerClassFactory<krDestroySound> destroySound;
    static const krTriggerClassFactory<krPlayMusic> playMusic;
    static const krTriggerClassFactory<krShowModel> showModel;
    factories.insert(factories.end(), {&createSound, &destroySound, &playMusic, &showModel});
}
