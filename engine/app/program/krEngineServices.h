#pragma once
// What a game reaches of the engine, handed to it by whoever makes the game:
// the engine (its video and audio devices, input, sprite layer and clocks),
// the configuration variables and the script host. Game code reaches them
// only through its game, never through the engine's globals.
class krEngine;
class krLuaHost;
class krPropertyTable;

class krEngineServices
{
public:
    virtual krEngine& Engine() const = 0;
    virtual krPropertyTable& Settings() const = 0;
    // Null before start-up has made the host and after shutdown.
    virtual krLuaHost* ScriptHost() const = 0;

protected:
    ~krEngineServices() = default;
};

// The program's own: its engine, its configuration variables and the script
// host its start-up made.
krEngineServices& ProgramServices();
