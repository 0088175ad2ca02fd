/*
 * Maps an editor tool number to the factory that creates that kind of world node. Each factory is
 * a function-local static, built on the first call and kept until the program ends. The same tool
 * number therefore always yields the same pointer, and callers neither own nor free it. The 30
 * factories and the 30 case labels match one to one.
 */
#include "editor/world/krWorldKindFactories.h"

#include "editor/krEditNodeFactory.h"
#include "editor/world/krEditCameraScreenNodes.h"
#include "editor/world/krEditCreateCarTrigger.h"
#include "editor/world/krEditCreateChopper.h"
#include "editor/world/krEditDriverNodes.h"
#include "editor/world/krEditGameEndNodes.h"
#include "editor/world/krEditSoundNodes.h"
#include "editor/world/krEditEntityActionNodes.h"
#include "editor/world/krEditHUDNodes.h"
#include "editor/world/krEditItemNodes.h"
#include "editor/world/krEditLightNodes.h"
#include "editor/world/krEditTrafficNodes.h"

krEditNodeFactory* WorldKindFactory(int32_t tool)
{
    // C++ builds each static once, even when first calls run at the same time, so a caller may
    // keep the returned pointer. Adding a node kind needs a static here and a case below.
    static krEditNodeFactoryOf<krEditCreateCarTrigger> car;
    static krEditNodeFactoryOf<krEditCreateDriverTrigger> humanDriver;
    static krEditNodeFactoryOf<krEditCreateAIDriverTrigger> aiDriver;
    static krEditNodeFactoryOf<krEditDestroyAIDriver> destroyAIDriver;
    static krEditNodeFactoryOf<krEditSpawnTraffic> spawnTraffic;
    static krEditNodeFactoryOf<krEditSpawnPedestrians> spawnPedestrians;
    static krEditNodeFactoryOf<krEditTrafficManager> trafficManager;
    static krEditNodeFactoryOf<krEditCreateChopper> chopper;
    static krEditNodeFactoryOf<krEditCreateSound> createSound;
    static krEditNodeFactoryOf<krEditDestroySound> destroySound;
    static krEditNodeFactoryOf<krEditPlayMusic> playMusic;
    static krEditNodeFactoryOf<krEditEndGame> endGame;
    static krEditNodeFactoryOf<krEditRushCreatePlayer> rushPlayer;
    static krEditNodeFactoryOf<krEditRushEndGame> rushEnd;
    static krEditNodeFactoryOf<krEditRushStart> rushStart;
    // Items and entity actions.
    static krEditNodeFactoryOf<krEditDestroyEntity> destroyEntity;
    static krEditNodeFactoryOf<krEditGiveItem> giveItem;
    static krEditNodeFactoryOf<krEditControlItem> controlItem;
    static krEditNodeFactoryOf<krEditShowModel> showModel;
    static krEditNodeFactoryOf<krEditHurtEntity> hurtEntity;
    static krEditNodeFactoryOf<krEditEntityCache> entityCache;
    // Cameras, screens and the HUD.
    static krEditNodeFactoryOf<krEditCreateCameraTrigger> camera;
    static krEditNodeFactoryOf<krEditCreateTextMessage> textMessage;
    static krEditNodeFactoryOf<krEditScreenImage> screenImage;
    static krEditNodeFactoryOf<krEditHUDLink> hudLink;
    static krEditNodeFactoryOf<krEditCutSceneBars> cutSceneBars;
    static krEditNodeFactoryOf<krEditCreateHUD> hud;
    static krEditNodeFactoryOf<krEditLoadSky> loadSky;
    static krEditNodeFactoryOf<krEditFastLight> fastLight;
    static krEditNodeFactoryOf<krEditLightingSettings> lightingSettings;
    // The numbers are grouped the way the statics are, except that load sky sits among the first
    // group's cases. The order has no effect because every label is distinct.
    switch (tool)
    {
    case 17:
        return &car;
    case 18:
        return &humanDriver;
    case 19:
        return &aiDriver;
    case 20:
        return &destroyAIDriver;
    case 43:
        return &spawnTraffic;
    case 44:
        return &spawnPedestrians;
    case 45:
        return &loadSky;
    case 47:
        return &trafficManager;
    case 54:
        return &chopper;
    case 22:
        return &createSound;
    case 23:
        return &destroySound;
    case 46:
        return &playMusic;
    case 41:
        return &endGame;
    case 51:
        return &rushPlayer;
    case 52:
        return &rushEnd;
    case 53:
        return &rushStart;
    // Items and entity actions.
    case 25:
        return &destroyEntity;
    case 36:
        return &giveItem;
    case 37:
        return &controlItem;
    case 38:
        return &showModel;
    case 40:
        return &hurtEntity;
    case 48:
        return &entityCache;
    // Cameras, screens and the HUD.
    case 21:
        return &camera;
    case 24:
        return &textMessage;
    case 29:
        return &screenImage;
    case 31:
        return &hudLink;
    case 39:
        return &cutSceneBars;
    case 61:
        return &hud;
    case 58:
        return &fastLight;
    case 59:
        return &lightingSettings;
    // A number with no kind here, such as 42 or 60, gives null, so callers must check the pointer
    // before using it.
    default:
        return nullptr;
    }
}
