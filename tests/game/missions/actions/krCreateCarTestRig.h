#pragma once
// What the car creation node's tests share: car folders that a test lists, a
// node in a mission scene linked to a relay, and a game whose car-lights
// default the test sets.
#include "engine/core/io/krFilePattern.h"
#include "engine/core/io/krFileSystem.h"
#include "game/car/krNewCar.h"
#include "game/missions/actions/krCreateCar.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"

#include <algorithm>
#include <string>
#include <vector>

// Lists the names it holds as folders under any folder, whatever their
// letters, as an archive could (the patterns' "*." keeps nothing out), in
// case-insensitive order when asked.
class ListedCarFolders : public krFileSystem
{
public:
    explicit ListedCarFolders(std::vector<std::u16string> names) : names(std::move(names))
    {
        MountFirst(this);
    }

    std::unique_ptr<krReadStream> OpenRead(const krString&) override { return nullptr; }
    std::unique_ptr<krWriteStream> OpenWrite(const krString&, int32_t) override { return nullptr; }
    bool ListFiles(std::vector<krString>& list, const krString& pattern, bool, bool sorted) override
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
};

class CarNodeGame : public TestGame
{
public:
    bool GetDefaultCarLights() const override { return carLights; }
    bool carLights = false;
};

struct CarNodeRig
{
    explicit CarNodeRig(std::vector<std::u16string> folders = {u"SkarOne", u"skarTwo", u"SkarThree"})
        : folders(std::move(folders))
    {
        scene.SetNextEntityId(0x10000);
        game.scene = &scene;
        node = Add<krCreateCar>();
        relay = Add<TestRelay>();
        node->links = {relay->GetEntityId()};
    }
    template <class T> T* Add()
    {
        auto* added = new T;
        scene.AddEntity(added);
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
        return car && car->settings ? std::u16string(car->settings->Name.View()) : std::u16string();
    }

    ConsoleCapture console;
    ListedCarFolders folders;
    krNetScene scene;
    CarNodeGame game;
    krCreateCar* node = nullptr;
    TestRelay* relay = nullptr;
};
