#pragma once
// The game's world: its physics world and world parameters, its
// session scene, the level's car nets, the loaded world, the shared view ray
// and what its effects find through it.
// Null without a game or a level.
struct krLevelNets;
struct krGameLookups;
class krNetScene;
class krPhysicsWorld;
class krShaderParams;
class krViewRay;
class krWorldStepper;

class krGameWorldAccess
{
public:
    virtual ~krGameWorldAccess() = default;

    virtual krPhysicsWorld* GetPhysicsWorld() const = 0;
    virtual krShaderParams* GetWorldParams() const = 0;
    virtual krNetScene* GetScene() const = 0;
    // The loaded level's car nets; null without a level.
    virtual krLevelNets* GetLevelNets() const = 0;
    // The loaded world (its racing scene and visibility override); null
    // without a level.
    virtual krWorldStepper* GetWorld() const { return nullptr; }
    // The game's shared line-of-sight ray; null without a game.
    virtual krViewRay* GetViewRay() const { return nullptr; }
    // What its objects find through it; null without a game.
    virtual krGameLookups* GetLookups() const { return nullptr; }
};
