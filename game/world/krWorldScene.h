#pragma once
// The loaded level as the game layer sees it: the stepper plus everything that
// draws. It holds the world's shader parameter block with the per-camera
// constants, sets up the racing scene, the world render, the HUD object and
// (unless it runs without rendering) the renderers as entities of the game
// scene, keeps the tram tracks and named markers the level reader fills, and
// runs the render passes over visible sets.
#include "engine/core/base/krString.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/video/shaders/krShaderParams.h"
#include "game/base/krRunningGame.h"
#include "game/world/krRacingScene.h"
#include "game/world/krWorldParams.h"
#include "game/world/krWorldStepper.h"
#include "game/world/objects/krTramSegment.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class krWorldGeometry;
class krWorldObjectBase;
class krWorldRender;

struct krWorldMarker
{
    krString name;
    krVertex position;
    krVertex target;
    // Normalised target - position, w 0.
    krVertex direction;
};

class krWorldScene : public krWorldStepper
{
public:
    // What every query hands the racing scene, whatever pair its caller gave.
    static constexpr int32_t kQueryPair[2] = {1, 31};

    // Without a video device the world has nothing to render with: the game
    // layer passes noRender for that, not for a fast load. What the level
    // makes is made for the game.
    krWorldScene(krRunningGame& game, krGameLayer* layer, bool noRender,
                 const krWorldStepTargets& targets = {});
    ~krWorldScene() override;

    // The set-up: the racing scene, the game scene, the world render, the HUD
    // object and, unless noRender, the renderers, each an entity of the scene.
    void CreateScene(bool noRender) override;
    void SetUp(bool noRender) { CreateScene(noRender); }

    // The queries forward to the racing scene with the pair (1, 31), the
    // current vis grid pointing at the set's grid meanwhile.
    void Query(krCamera* camera, const int32_t pair[2], krVisibleSet* set,
               std::vector<krMessageReceiver*>* candidates, bool append) override;
    void QueryView(krCamera* camera, const int32_t pair[2], int32_t key, krVisibleSet* set) override;
    void QueryMarked(krCamera* camera, const int32_t pair[2], krVisibleSet* set,
                     std::vector<krMessageReceiver*>* candidates, std::vector<int32_t>* marks,
                     int32_t markValue, int32_t extra, bool mark, bool append) override;
    void RenderCamera(krCamera* camera, const int32_t passRange[2], krVisibleSet* set) override;
    void Collect(krCamera* camera) override;
    // {first pass, count}: one krRender payload per pass.
    void RenderPasses(krCamera* camera, const int32_t passRange[2], krVisibleSet* set) override;
    void FinishFrame(krCamera* camera) override;
    // The world render's batch set: one column per vertex pool, one row per
    // material, one cell per draw item; existing entries keep their contents.
    void SizeVisGrid(krVisGrid* grid) override;
    // Builds the world from the game layer's level file: resources through
    // the engine's resource device, the world render's tables, the level
    // objects and their static collision, the graphs, markers and trams. A
    // file that is missing or fails its check leaves the set-up as it is.
    void BuildSceneFromLevel() override;

    // The world batches of a light's render list: its instance grid sized to the
    // level's world render.
    void PrepareLightList(krVisibleSet& list) { SizeVisGrid(&list.grid); }
    // QueryView with the racing scene's precomputed visibility switched off
    // (what visenable toggles) and back to what it was after.
    void QueryViewWithoutVisData(krCamera* camera, int32_t key, krVisibleSet* set);

    // With a camera: its constants are pushed for the pass and popped after,
    // the set is current meanwhile, and the world render draws its instances.
    // krRender goes straight to the visible list, the groups (with their
    // sub-items) and the racing scene's plain render list.
    void RenderVisibleSet(krRenderContext& payload, krVisibleSet* set);

    // From start on, the first marker whose name starts with prefix (any
    // case): the name without the prefix, its points, the normalised
    // position - target ((0, 0, -1) for coinciding points); the next start.
    // None: -1, and from start 0 the prefix, zero points and (0, 0, 1).
    int32_t FindMarker(const krString& prefix, krString& name, krVertex& position, krVertex& target,
                       krVertex& direction, int32_t start) const;

    // A new level object of the class, or null for a class the level has no
    // creator for or when memory runs out. Models that draw under the world's
    // constants take worldParams; objects that ask the game take it.
    static std::unique_ptr<krWorldObjectBase> CreateWorldObject(krRunningGame& game, int32_t classId,
                                                                krShaderParams* worldParams = nullptr);

    bool IsNoRender() const { return noRender_; }
    krWorldRender* GetWorldRender() const { return worldRender; }

    std::unique_ptr<krWorldGeometry> worldGeometry;
    krShaderParams params;
    krWorldParamEntries paramEntries;
    // Moved in whole once built: trams point into it.
    std::vector<krTramSegment> tramSegments;
    krWorldRender* worldRender = nullptr;
    std::vector<krWorldMarker> markers;
    krMessageReceiver* hud = nullptr;

    // What the game settings files set on the world: shader name hash ->
    // replacement shader name.
    std::map<int32_t, krString> shaderReplacements;

private:
    template <class Forward> void RunQuery(krVisibleSet* set, Forward forward);

    krRunningGame& game_;
    bool noRender_;
};
