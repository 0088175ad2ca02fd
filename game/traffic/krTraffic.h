#pragma once
// The traffic of a level: a fixed pool of cars driven along the routes of the
// traffic net and a smaller pool of wreck records for the cars that are hit.
// Both pools are sized once, from "CarPoolSize" (100) and "CollCarPoolSize"
// (40), and never move, so the cars' and wrecks' addresses stay valid.
// Models and routes are built by the first PreCache that finds a level;
// later ones change nothing. Every Update then places the cars (the first
// time only), turns hit cars into falling wrecks, lets wrecks no player sees
// go and drives the cars on. The physics shapes and bodies report to the
// receiver the traffic is made for. Main thread only.
#include "game/base/krGameMember.h"
#include "game/base/krRunningGame.h"
#include "game/traffic/krTrafficRecords.h"
#include "game/traffic/krTrafficRoutes.h"

#include <cstdint>
#include <vector>

class krCamera;
class krCarNet;
class krMessageReceiver;
class krPhysicsWorld;
class krPropertyTable;
class krShaderParams;
struct krQuaternion;
struct krRenderContext;

class krTraffic
{
public:
    static constexpr int32_t kCheckInterval = 10;
    static constexpr float kDrawDistance = 2000.0f;
    static constexpr float kFollowDistance = 400.0f;
    static constexpr float kNearDistanceSquared = 250000.0f;
    // Neither pool grows beyond this, whatever the variables ask.
    static constexpr int32_t kMostPoolRecords = 10000;

    // The players, physics world and traffic net of the owner's game are the
    // traffic's; the owner may learn its game after the traffic is made.
    krTraffic(const krGameMember& owner, krMessageReceiver* receiver);
    ~krTraffic();
    krTraffic(const krTraffic&) = delete;
    krTraffic& operator=(const krTraffic&) = delete;

    // The model from the car catalogue and the routes from the game's traffic
    // net.
    void PreCache();
    // The same with the net given (null: none yet).
    void Build(std::vector<krTrafficModel> newModels, const krCarNet* net);
    bool IsBuilt() const { return network.IsBuilt(); }

    void Update(float dt);
    void MakeWrecks();
    void FillRoutes();
    void PlaceCar(krTrafficCar& car, const krVertex& position, const krVertex& heading, krTrafficRoute& route,
                  krTrafficRoutePoint* target);
    void RetireWrecks();
    void DriveCars(float dt);

    // The next route at the end of one: a successor picked by the route-choice
    // generator; null without successors.
    krTrafficRoute* ChooseSuccessor(const krTrafficRoute& route);
    // One update of the car's driving state: its acceleration (or speed, when
    // following) and its next state.
    void RunState(krTrafficCar& car, bool blocked, float dt) const;

    // Each car's visibleMask: bit j when the camera of slot j (null: none) is
    // within the draw distance and sees the car's centre, with a margin. The
    // world's parameters become the models' meshes' parent.
    void MarkVisible(const std::vector<const krCamera*>& slotCameras, krShaderParams* worldParams);
    // The cars slot sees when the pass's mask meets the models' style masks
    // (no car for slot -1), their wheels turned; every wreck in every pass.
    void Draw(const krRenderContext& pass, int32_t slot);

    // A car on a route is nearer the point than the largest model is big; says
    // how near once per call that finds a car.
    bool IsNearTrafficCar(const krVertex& point) const;

    int32_t carPoolSize = 0;
    int32_t collCarPoolSize = 0;
    int64_t frameCount = 0;
    uint32_t randomState = 0;
    // The passes the models draw in for the last pass's style.
    uint32_t styleMask = 0;
    std::vector<krTrafficModel> models;
    std::vector<krTrafficCar> cars;
    std::vector<krTrafficCar*> freeCars;
    std::vector<krTrafficWreck> wrecks;
    krTrafficWreck* activeHead = nullptr;
    krTrafficWreck* activeTail = nullptr;
    krTrafficWreck* freeHead = nullptr;
    krTrafficWreck* freeTail = nullptr;
    krTrafficNetwork network;

private:
    // A player camera's eye and view, for the nearness tests.
    struct Viewer
    {
        krVertex position;
        const krCamera* camera;
    };
    std::vector<Viewer> Viewers() const;
    static bool Sees(const std::vector<Viewer>& viewers, const krVertex& point);
    void AdvanceTarget(krTrafficCar& car);
    bool CheckHazard(const krTrafficCar& car, const std::vector<Viewer>& viewers) const;
    void Move(krTrafficCar& car, float dt) const;
    void ReleaseWreck(krTrafficWreck& wreck);
    void TearDown();

    krRunningGame& Game() const { return owner_.Game(); }

    const krGameMember& owner_;
    krMessageReceiver* receiver_;
};

// The transform of a car at the position heading that way: its model looks
// along -z, so the rotation faces -heading with the world up.
krMatrix34 TrafficCarTransform(const krVertex& position, const krVertex& heading);
// The rotation of a wheel spun by the angle about the model's x axis.
krQuaternion TrafficWheelRotation(float angle);
// The variable as a pool size: fallback when missing, 0 for less than 0 or
// no number, at most kMostPoolRecords (said in a console line).
int32_t TrafficPoolSize(const krPropertyTable& variables, const char16_t* name, int32_t fallback);
// The number of cars a route of that share takes: at most the free cars, 0
// for a share that is below 1 or no number.
int32_t TrafficCandidateCount(size_t freeCars, float share);
