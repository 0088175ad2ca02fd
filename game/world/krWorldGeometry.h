#pragma once
// The level's static collision as one object: made by the level build, kept by
// the world scene and handed to the racing scene for its plain render list. It
// reaches the collision geometries through the world render's node table, so
// it always sees their current state, and owns the debug view that draws them,
// entered in its game's lookups while it lives. A damage offer to it is taken
// and does nothing, so no plain damage message follows.
#include "engine/core/base/krClass.h"
#include "game/world/krWorldGeometryView.h"

#include <functional>

class krCamera;
class krGameLayer;
class krRunningGame;
class krVideo;
class krWorldRender;
struct krGameLookups;
struct krRenderContext;

// Whether a camera is that of a local player slot; filled by the game layer.
using krPlayerCameraTest = std::function<bool(const krCamera* camera)>;

class krWorldGeometry : public krMessageReceiver
{
    KR_CLASS(krWorldGeometry, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krWorldGeometry>& messages);

    // Registers the view's commands with the game's script host and makes the view
    // read render's nodes; video (may be null) is what the view draws on. The
    // view draws by the game's switches; without a game it draws nothing.
    krWorldGeometry(krRunningGame& game, krGameLayer* layer, krWorldRender& render, krVideo* video,
                    krPlayerCameraTest isPlayerCamera);
    ~krWorldGeometry() override;
    krWorldGeometry(const krWorldGeometry&) = delete;
    krWorldGeometry& operator=(const krWorldGeometry&) = delete;

    void OnExtDamage() {}
    void OnRender(const krRenderContext& render);

    krGameLayer* layer;

    const krWorldGeometryView& GetView() const { return view_; }

private:
    const krRunningGame& game_;
    krGameLookups* lookups_;
    krWorldGeometryView view_;
    krVideo* video_;
    krPlayerCameraTest isPlayerCamera_;
};
