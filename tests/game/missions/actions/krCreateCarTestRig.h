#pragma once
// What the car creation node's tests share: car folders that a test lists, a
// node in a mission scene linked to a relay, and a game whose car-lights
// default the test sets.
#include "engine/core/io/krFilePattern.h"
#include "engine/core/io/krFileSystem.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/net/krNetScene.h"
#include "game/car/krNewCar.h"
#include "game/missions/actions/krCreateCar.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSceneTestEntity.h"
#include "tools/car/CarWriter.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// Lists the names it holds as folders under any folder, whatever their
// letters, as an archive could (the patterns' "*." keeps nothing out), in
// case-insensitive order when asked. Unless the test has the cars' files
// itself, each folder holds a car that can be built: the car writer's demo
// car under the folder's name.
class ListedCarFolders : public krFileSystem
{
public:
    explicit ListedCarFolders(std::vector<std::u16string> names, bool withCars = true)
        : names(std::move(names))
    {
        if (withCars)
            for (const std::u16string& name : this->names)
                PutBuildableCar(name);
        MountFirst(this);
    }

    bool Exists(const krString& name) override { return carFiles_.count(std::u16string(name.View())) != 0; }
    bool CanRead(const krString& name) override { return Exists(name); }
    std::unique_ptr<krReadStream> OpenRead(const krString& name) override
    {
        const auto it = carFiles_.find(std::u16string(name.View()));
        if (it == carFiles_.end()) return nullptr;
        return std::make_unique<krMemoryReadStream>(
            std::vector<uint8_t>(it->second.begin(), it->second.end()), name);
    }
    std::unique_ptr<krWriteStream> OpenWrite(const krString&, int32_t) override { return nullptr; }
    bool ListFiles(krStringArray& list, const krString& pattern, bool, bool sorted) override
    {
        std::u16string_view leaf = pattern.View();
        leaf.remove_prefix(leaf.rfind(u'\\') + 1);
        if (leaf.ends_with(u'.')) leaf.remove_suffix(1);
        const size_t before = list.size();
        for (const std::u16string& name : names)
            if (krMatchFilePattern(leaf, name)) list.emplace_back(name);
        if (sorted) std::stable_sort(list.begin(), list.end(), krStringLess());
        return list.size() != before;
    }

    std::vector<std::u16string> names;

private:
    void PutBuildableCar(const std::u16string& folder)
    {
        carfile::Car car = carfile::DemoCar(carfile::kMetreScale);
        const std::string demoFolder = "Vehicles\\" + car.name + "\\";
        car.name = std::string(folder.begin(), folder.end());
        // The models of the archive lie loose in the folder: memory files
        // cannot be opened as an archive.
        for (const auto& [name, bytes] : car.archived)
        {
            const std::string loose = "Vehicles\\" + car.name + "\\" + name.substr(demoFolder.size());
            carFiles_[std::u16string(loose.begin(), loose.end())] = bytes;
        }
        car.archived.clear();
        car.modelFile.clear();
        for (const auto& [name, bytes] : carfile::WriteCar(car))
            carFiles_[name] = bytes;
    }

    // Read only: what the game writes goes elsewhere.
    std::map<std::u16string, std::string> carFiles_;
};

class CarNodeGame : public TestGame
{
public:
    bool GetDefaultCarLights() const override { return carLights; }
    krPhysicsWorld* GetPhysicsWorld() const override { return physicsWorld; }
    bool carLights = false;
    // The world the cars made for the game enter.
    krPhysicsWorld* physicsWorld = nullptr;
};

struct CarNodeRig
{
    // withCars: the listed folders hold buildable cars (else the test puts its own).
    explicit CarNodeRig(std::vector<std::u16string> folders = {u"SkarOne", u"skarTwo", u"SkarThree"},
                        bool withCars = true)
        : folders(std::move(folders), withCars)
    {
        scene.SetNextEntityId(0x10000);
        // Bound as a direct server's scene is; only a direct server sends through it.
        scene.SetConnectionManager(directServer.get());
        game.scene = &scene;
        node = Add<krCreateCar>();
        relay = Add<TestRelay>();
        node->links = {relay->GetEntityId()};
    }
    template <class T> T* Add()
    {
        auto* added = krAddToScene(scene, std::make_unique<T>());
        added->context = &game;
        return added;
    }
    void Fire(int32_t instigator = 77) { krSendMessage<krTriggerMessage>(*node, instigator); }
    krTriggerTargets Targets(krTriggerTargets request = {})
    {
        krSendMessage<krGetTriggerTarget>(*node, request);
        return request;
    }
    krNewCar* Car(int32_t id) { return dynamic_cast<krNewCar*>(scene.GetEntity(id)); }
    // The folder the car was built from.
    std::u16string FolderOf(int32_t id)
    {
        krNewCar* car = Car(id);
        return car && car->Settings() ? std::u16string(car->Settings()->Name.View()) : std::u16string();
    }

    ConsoleCapture console;
    ListedCarFolders folders;
    const std::unique_ptr<krNetConnectionManager> directServer = MakeTestNetServer();
    krNetScene scene;
    CarNodeGame game;
    krCreateCar* node = nullptr;
    TestRelay* relay = nullptr;
};
