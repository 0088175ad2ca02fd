#pragma once
// What the game layer asks of the session that builds and owns it (the game
// context): its engine and scene, its network and replay clocks and the
// session's mode. Main thread only.
class krEngine;
class krEngineServices;
class krMessageReceiver;
class krNetScene;
class krRunningGame;

class krLayerSession
{
public:
    virtual krEngine& GetEngine() const = 0;
    // The engine, configuration variables and script host of the session's game.
    virtual const krEngineServices& Services() const = 0;
    virtual krNetScene* GetScene() = 0;
    // The direct session's connections receive and dispatch; the server sends
    // its queued reliable output.
    virtual void ReceiveNetwork() = 0;
    virtual void FlushNetwork() = 0;
    // The replay being played, and the recorder's clock, move on by a step.
    virtual void AdvanceReplay(float stepLength) = 0;
    virtual void AdvanceRecording(float stepLength) = 0;
    virtual bool IsPlayingReplay() const = 0;
    // The replay player and recorder outlive the level's entities.
    virtual bool IsReplayEntity(const krMessageReceiver* entity) const = 0;
    virtual bool HasActiveScriptCamera() const = 0;
    // The visual script's camera node in charge of the player cameras; null when none.
    virtual const void* GetActiveScriptCamera() const = 0;
    virtual void SetActiveScriptCamera(const void* node) = 0;
    virtual bool IsSinglePlayer() const = 0;
    virtual void PollNetwork(float dt, bool flag) = 0;
    // Carries out a requested deferred load.
    virtual void ProcessPendingLoad(float dt) = 0;
    // A new world was built: the decal renderer of the old one went with it.
    virtual void ForgetDecalRenderer() = 0;
    // The game the layer's missions and the characters its commands make run in.
    virtual krRunningGame& MissionContext() = 0;
    // A level is being loaded behind its loading screen.
    virtual bool IsLoadingLevel() const = 0;

protected:
    ~krLayerSession() = default;
};
