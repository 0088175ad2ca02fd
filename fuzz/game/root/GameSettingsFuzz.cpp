// The game settings reader on fuzz-made files: whatever the file holds, the
// read ends, and what it adds (entities, list entries, defines) stays within
// what the file's elements can name; a file over the size limit changes nothing.
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetScene.h"
#include "engine/video/shaders/krShaderDefines.h"
#include "fuzz/support/FuzzCheck.h"
#include "game/root/settings/krGameSettings.h"
#include "game/root/settings/krGameSettingsFile.h"
#include "game/world/krWorldScene.h"
#include "game/world/objects/krWorldRender.h"
#include "game/world/objects/krWorldSurfaceDefaults.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::u16string name = u"GameSettings\\Fuzz.xml";
    MemoryFileSystem files;
    files.Put(name, std::string(reinterpret_cast<const char*>(data), size));
    RecordingSink console;
    krConsoleHub::Global()->AddSink(&console);
    GlobalShaderDefines().clear();

    krGameSettings settings;
    krWorldScene world(NoRunningGame(), nullptr, true);
    krWorldRender render(nullptr, nullptr, nullptr);
    krWorldSurfaceDefaults surfaces;
    krNetScene scene;
    const krGameSettingsScope scope{&settings, &world,  &world.params, &scene,
                                    nullptr,   nullptr, &render,       &surfaces};
    FUZZ_CHECK(ReadGameSettingsFile(krString(name), scope));
    krConsoleHub::Global()->RemoveSink(&console);

    // The shortest element that adds anything, "<Rain/>", has 7 bytes.
    const size_t most = size > size_t(kMaxGameSettingsFileSize) ? 0 : size / 7;
    FUZZ_CHECK(size_t(scene.GetEntityCount()) <= most);
    FUZZ_CHECK(settings.playerVars.size() <= most);
    FUZZ_CHECK(render.enabledPluginConditions.size() <= most);
    FUZZ_CHECK(std::isfinite(surfaces.friction0) && std::isfinite(surfaces.friction1));
    FUZZ_CHECK(world.shaderReplacements.size() <= most);
    FUZZ_CHECK(GlobalShaderDefines().size() <= most);
    return 0;
}
