#pragma once
// The demo level loaded by a game layer whose world steps under the world's
// own gravity, with the car writer's demo car among its files: cars of it are
// added directly or made by the demo mission's car nodes.
#include "engine/core/math/krMathOrientation.h"
#include "game/missions/krTriggerMessages.h"
#include "game/modes/krModeTriggerClasses.h"
#include "game/root/context/krGameLayerAccess.h"
#include "game/world/krWorldScene.h"
#include "game/roadnets/krCarNet.h"
#include "game/roadnets/krLevelNets.h"
#include "tests/game/missions/actions/krCreateCarTestRig.h"
#include "tests/game/root/layer/krDemoLevelFiles.h"
#include "tests/game/root/layer/krGameLayerTestRig.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/mission/MissionWriter.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

class DemoLevelRig
{
public:
    // withVideo: the layer's engine has the test video device.
    explicit DemoLevelRig(bool withVideo = false) : rig(true, false, withVideo)
    {
        PutDemoLevelAndCar(files);
        rig.layer->LoadStep();
    }
    krNewCar& AddCar()
    {
        auto* car = krAddToScene(*rig.layer->Scene,
                                 std::make_unique<krNewCar>(*running_, krString(u"SkarDemo"), 0,
                                                            krString(u"PC.XML"), std::vector<int32_t>{}));
        rig.layer->Scene->FlushPendingAdds();
        return *car;
    }
    std::vector<krNewCar*> Cars() const
    {
        std::vector<krMessageReceiver*> found;
        rig.layer->Scene->FindAllEntitiesOfClass(found, krNewCar::ClassId);
        std::vector<krNewCar*> cars;
        for (krMessageReceiver* entity : found)
            cars.push_back(static_cast<krNewCar*>(entity));
        return cars;
    }

    // Node `from` of the AI's loop and the level way to the next node.
    const krNetNode& Node(size_t index) const { return rig.layer->LevelNets->CarNet->Nodes[index]; }
    krVertex Along(size_t from) const
    {
        const krNetNode& node = Node(from);
        krVertex way = node.Links.at(0)->Position - node.Position;
        way.y = way.w = 0.0f;
        return way * (1.0f / way.Length());
    }
    // Puts the car on the ground at the node, facing the way round (a car
    // looks along its -z).
    void PlaceOnLoop(krNewCar& car, size_t node) const
    {
        const krMatrix33 facing = OrientationFromDirection(Along(node) * -1.0f);
        car.PlaceAt(krMatrix34::FromRotation(facing, Node(node).Position));
    }

    // The demo mission read into the layer's scene and its grid's car nodes
    // fired, as the rush players' nodes fire them: the cars they made.
    std::vector<krNewCar*> MakeGridCars()
    {
        const ListedCarFolders folders({u"SkarDemo"}, false);
        const std::vector<uint8_t> mission = mission::DemoMission();
        files.Put(u"Scripts\\Demo.krScript", std::string(mission.begin(), mission.end()));
        // The course's kinds, as the game registers them at start-up.
        RegisterModeTriggerClasses();
        std::vector<int32_t> roots;
        rig.context.ReadMission(krString(u"Scripts\\Demo.krScript"), roots);
        if (roots.empty()) return {};
        std::vector<krMessageReceiver*> nodes;
        rig.layer->Scene->FindAllEntitiesOfClass(nodes, krCreateCar::ClassId);
        for (krMessageReceiver* node : nodes)
        {
            int32_t instigator = 0;
            krSendMessage<krTriggerMessage>(*node, instigator);
        }
        rig.layer->Scene->FlushPendingAdds();
        return Cars();
    }

    void Run(float seconds)
    {
        krWorldScene& world = *rig.layer->World;
        const float step = world.GetStepLength();
        for (int32_t n = int32_t(std::lround(seconds / step)); n > 0; --n)
            world.Advance(step);
    }

    LayerRig rig;
    MemoryFileSystem files;

private:
    std::unique_ptr<krRunningGame> running_ = MakeContextRunningGame(rig.context);
};
