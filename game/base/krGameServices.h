#pragma once
// The engine's services as a game's objects reach them: through the game they
// belong to. Without a game they are the program's own.
#include "engine/app/program/krEngineServices.h"
#include "engine/runtime/krEngine.h"

class krAudio;
class krLuaHost;
class krPropertyTable;
class krSpriteRenderer;
class krVideo;

class krGameServices
{
public:
    virtual ~krGameServices() = default;

    virtual const krEngineServices& GetServices() const = 0;

    // The engine: devices, clocks and the time scale.
    krEngine& GetEngine() const { return GetServices().Engine(); }
    // Null without a device (headless tools, a server).
    krVideo* GetVideo() const { return GetEngine().GetVideo(); }
    krAudio* GetAudio() const { return GetEngine().GetAudio(); }
    krSpriteRenderer* GetSpriteRenderer() const { return GetEngine().GetSpriteRenderer(); }
    // The configuration variables.
    krPropertyTable& GetSettings() const { return GetServices().Settings(); }
    // Null before start-up made the host and after shutdown.
    krLuaHost* GetScriptHost() const { return GetServices().ScriptHost(); }
};
