/*
 * Builds, once, every option menu function the menus use, and keeps them for the rest of the run.
 * The option set owns the functions. Each one is either registered under its class name or made
 * and registered under a name chosen here, and some also listen to the variable of their setting.
 * BuildOptions runs these steps in a fixed order, and LoadOptions guards it so that later calls do
 * nothing.
 */
#include "game/menus/krLoadOptions.h"

#include "engine/app/window/krWindowListener.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/menu/krMenuFunc.h"
#include "game/menus/krConfigChanged.h"
#include "game/menus/krInputOptions.h"
#include "game/menus/krKeyBindingTable.h"
#include "game/menus/krLanguageFunc.h"
#include "game/menus/krMenuFlowFunctions.h"
#include "game/menus/krMenuServices.h"
#include "game/menus/krOptionFunctions.h"
#include "game/menus/krVideoOptions.h"
#include "game/menus/krWindowSizeListener.h"

#include <memory>
#include <utility>
#include <vector>

namespace
{

// Never destroyed: the menu registry and the variables keep pointers to them.
struct krOptionSet
{
    // Owns every function made here; the registry and the variables hold only pointers to them.
    std::vector<std::unique_ptr<krMessageReceiver>> functions;
    krWindowSizeListener windowSize;

    // Creates and keeps a function without registering it, for functions registered under a name
    // the caller chooses.
    template <class C, class... Args> C& Make(Args&&... args)
    {
        auto owned = std::make_unique<C>(std::forward<Args>(args)...);
        C& function = *owned;
        functions.push_back(std::move(owned));
        return function;
    }
    // Registers the function under its own name and returns it, so the caller can also make it a
    // listener.
    template <class C, class... Args> C& Register(Args&&... args)
    {
        C& function = Make<C>(std::forward<Args>(args)...);
        RegisterMenuFunc(&function);
        return function;
    }
    void Listen(const krString& variable, krPropertyListener& listener)
    {
        MenuVariables().AddListener(variable, &listener, krString());
    }
};

krOptionSet* options = nullptr;

void BuildOptions(krOptionSet& set)
{
    set.Register<krVideoDevice>();
    set.Register<krVideoPreset>();
    // Register runs as an argument of Listen, so the function exists before it is added as a
    // listener.
    set.Listen(krString(u"VideoMode"), set.Register<krVideoMode>());
    // Two plain krConfigFunc objects serve two settings and differ only in the name they are
    // registered under.
    RegisterMenuFuncAs(&set.Make<krMultiListSelectFunc>(), krString(u"krMultiListSelectFunc"));
    RegisterMenuFuncAs(&set.Make<krConfigFunc>(), krString(u"krAspectRatio"));
    RegisterMenuFuncAs(&set.Make<krConfigFunc>(), krString(u"krLocalShadowQuality"));
    AddMenuFrameListener(&set.Register<krStartReplay>());
    set.Register<krShadowQuality>();
    set.Listen(krString(u"TextureQuality"), set.Register<krTextureQuality>());
    set.Listen(krString(u"ReflectionQuality"), set.Register<krReflectionQuality>());
    set.Register<krMotionBlur>();
    set.Listen(krString(u"LightingQuality"), set.Register<krLightingQuality>());
    set.Register<krCarLighting>();
    set.Register<krFSAA>();
    set.Register<krRefFSAA>();
    set.Register<krPixelDoubling>();
    set.Listen(krString(u"Brightness"), set.Register<krBrightness>());
    set.Listen(krString(u"Contrast"), set.Register<krContrast>());
    set.Listen(krString(u"Gamma"), set.Register<krGamma>());
    set.Register<krPostFX>();
    set.Register<krSpecialFX>();
    set.Register<krCarDecals>();
    set.Register<krSavePhoto>();
    SetConfigChangeTracker(&set.Register<krConfigChanged>());
    set.Listen(krString(u"FXVolume"), set.Register<krFXVolume>());
    set.Listen(krString(u"MusicVolume"), set.Register<krMusicVolume>());
    set.Register<krMusicPreference>();
    for (int32_t player = 0; player < kInputPlayerCount; ++player)
    {
        krInputType& inputType = set.Register<krInputType>(player);
        krFFLevel& ffLevel = set.Register<krFFLevel>(player);
        // Each player's two functions are registered, then handed to SetPlayerInputFunctions by
        // player index.
        SetPlayerInputFunctions(player, &inputType, &ffLevel);
    }
    set.Register<krDefaultInput>();
    set.Register<krMovieFunc>();
    // The bindings must exist before the input-device functions below, which tie their slots to
    // device variables.
    RegisterKeyBindings();
    for (int32_t player = 0; player < kInputPlayerCount; ++player)
    {
        krInputDevice& device = set.Make<krInputDevice>(player);
        // Registered as krInputDevice<player> and listening to InputDevice<player>, the variable
        // that SlotVariableName reads.
        RegisterMenuFuncAs(&device, krString::Format(u"krInputDevice%d", player));
        set.Listen(krString::Format(u"InputDevice%d", player), device);
    }
    set.Listen(krString(u"Language"), set.Register<krLanguageFunc>());
    // A member of the set rather than a separately owned function, so it lives as long as the set.
    AddWindowListener(&set.windowSize);
    set.Register<krSignalFunc>();
    set.Register<krPulseEffect>();
    set.Register<krWiiRemoteCursor>();
}

} // namespace

// A menu script may call it on every visit: only the first call makes and attaches anything.
void LoadOptions()
{
    // Later calls return at once; the set is never freed.
    if (options != nullptr) return;
    options = new krOptionSet;
    BuildOptions(*options);
}
