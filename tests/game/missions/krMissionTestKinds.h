#pragma once
// Node kinds the mission tests bring along, a session to fire them in, and a
// scene that numbers its entities as a level's mission does.
#include "engine/core/io/krMemoryStream.h"
#include "engine/net/krDeliveryGate.h"
#include "engine/net/krNetScene.h"
#include "game/base/krGameLookups.h"
#include "game/base/krRunningGame.h"
#include "game/base/records/krLevelSettings.h"
#include "game/missions/krSerializeFactory.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"
#include "game/missions/krTrigger.h"
#include "game/missions/logic/krTriggerTargetDirectory.h"
#include "game/missions/registry/krTriggerClasses.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krStandInRecorders.h"
#include "tests/support/krTestNetServer.h"
#include "tools/mission/MissionWriter.h"

#include <memory>
#include <string>
#include <vector>

// Every firing a test kind heard, in order: the receiver's id.
inline std::vector<int32_t>& FiringLog()
{
    static std::vector<int32_t> log;
    return log;
}

// Passes each firing on with the instigator it received, as the relay kinds do.
class TestRelay : public krTrigger
{
    KR_CLASS(TestRelay, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<TestRelay>& messages)
    {
        messages.Handle<krTriggerMessage, &TestRelay::OnTriggerMessage>();
        messages.Handle<krSceneAdd, &TestRelay::OnSceneAdd>();
    }
    virtual void OnTriggerMessage(const int32_t& instigator)
    {
        FiringLog().push_back(GetEntityId());
        heard.push_back(instigator);
        if (!enabled) return;
        ReplicateTriggerFire(GetEntityId(), instigator);
        FireFrom(instigator, false);
    }
    void OnSceneAdd() { SceneAddLog().push_back(GetEntityId()); }
    static std::vector<int32_t>& SceneAddLog()
    {
        static std::vector<int32_t> log;
        return log;
    }

    std::vector<int32_t> heard;
};

// A relay that receives firings after the other links.
class TestDelay : public TestRelay
{
    KR_CLASS(TestDelay, TestRelay)
public:
    static void DeclareMessages(krMessageDeclarer<TestDelay>& messages)
    {
        messages.Handle<krTriggerDelay, &TestDelay::OnDelay>();
    }

private:
    void OnDelay() {}
};

// A kind with fields of every primitive before the base block: a name, a byte,
// a float, a counted list of references and a single reference.
class TestNote : public krTrigger
{
    KR_CLASS(TestNote, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<TestNote>&) {}
    void Write(krSerializeSave& writer) override
    {
        writer.WriteString(name);
        writer.WriteInt8(flag);
        writer.WriteFloat(value);
        writer.WriteInt32(int32_t(targets.size()));
        for (const int32_t target : targets)
            writer.WriteReference(target);
        writer.WriteReference(subject);
        krTrigger::Write(writer);
    }
    void Read(krSerializeLoad& reader) override
    {
        reader.ReadString(name);
        flag = reader.ReadInt8();
        value = reader.ReadFloat();
        targets.assign(size_t(reader.ReadCount()), 0);
        for (int32_t& target : targets)
            reader.ReadReference(target);
        reader.ReadReference(subject);
        krTrigger::Read(reader);
    }

    krString name;
    int32_t flag = 0;
    float value = 0.0f;
    std::vector<int32_t> targets;
    int32_t subject = 0;
};

// An entity that is not a mission node.
class TestProp : public krMessageReceiver
{
    KR_CLASS(TestProp, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<TestProp>&) {}
};

// The session questions as a test sets them.
class TestGame : public krNoRunningGame
{
public:
    krNetScene* GetScene() const override { return scene; }
    krGameLookups* GetLookups() const override { return &lookups; }
    krTargetDirectory* GetTargetDirectory() const override { return &targets; }
    krLevelSettings* GetLevelSettings() const override { return &levelSettings; }
    bool IsSinglePlayer() const override { return !server && !client; }
    bool OwnsGame() const override { return !client; }
    bool IsClient() const override { return client; }
    bool IsServer() const override { return server; }
    bool IsSteamSession() const override { return steam; }
    bool IsPlayingReplay() const override { return replay; }
    krNetConnectionManager* GetNetServer() const override { return netServer; }
    void SetMenuEnabled(bool enabled) override { menuEnabled = enabled; }
    krShaderParams* GetWorldParams() const override { return worldParams; }
    krFiringRecorder* GetReplayRecorder() const override { return recorder; }
    krInput* GetInput() const override { return input; }
    int32_t GetClientScriptDepth() const override { return clientScriptDepth; }
    void SetClientScriptDepth(int32_t depth) override { clientScriptDepth = depth; }

    krNetScene* scene = nullptr;
    krNetConnectionManager* netServer = nullptr;
    krShaderParams* worldParams = nullptr;
    krFiringRecorder* recorder = nullptr;
    krInput* input = nullptr;
    // -1 until the game's menu flag is set.
    int32_t menuEnabled = -1;
    int32_t clientScriptDepth = 0;
    bool server = false;
    bool client = false;
    bool steam = false;
    bool replay = false;
    mutable krGameLookups lookups;
    mutable krTriggerTargetDirectory targets;
    mutable krLevelSettings levelSettings;
};

// What a client's network layer does with a packet from the host: the gate,
// then the entity of the same id in its own scene.
inline int32_t DeliverFromHost(krScene& scene, int32_t target, int32_t messageId,
                               const std::vector<uint8_t>& payload)
{
    const krDeliveryRule* rule = FindDeliveryRule(messageId);
    if (!rule || !(rule->directions & krDeliveryHostToClient) || int32_t(payload.size()) < rule->minSize ||
        int32_t(payload.size()) > rule->maxSize)
        return 0;
    krMessageReceiver* entity = scene.GetEntity(target);
    std::vector<uint8_t> bytes = payload;
    return entity ? entity->HandleMessage(messageId, bytes.data(), int32_t(bytes.size()), 0, 0) : 0;
}

// The direct session's sends to the rig's one client, as lines.
using DirectSendLines = TestNetSendLines;

// A session scene with the mission's first id, a single-player game on it and
// the factories of the test kinds and of the game's kinds.
class MissionRig
{
public:
    MissionRig()
    {
        scene.SetNextEntityId(0x10000);
        // Bound as a direct server's scene is; only a direct server sends through it.
        scene.SetConnectionManager(directServer.get());
        game.scene = &scene;
        FiringLog().clear();
        TestRelay::SceneAddLog().clear();
    }

    template <class T> T* Add()
    {
        auto* node = krAddToScene(scene, std::make_unique<T>());
        node->context = &game;
        return node;
    }
    template <class T> T* Get(int32_t id) { return dynamic_cast<T*>(scene.GetEntity(id)); }

    std::vector<uint8_t> Save(const std::vector<int32_t>& roots, bool swap = false)
    {
        return mission::SaveMission(scene, roots, swap);
    }
    // Reads the bytes into the scene with every test kind's factory, and the
    // further ones given.
    std::vector<int32_t> Load(const std::vector<uint8_t>& bytes, uint8_t flag = 1,
                              const std::vector<const krSerializeFactory*>& more = {})
    {
        krSerializeLoad reader;
        reader.scene = &scene;
        reader.context = &game;
        for (const krSerializeFactory* factory : Factories())
            reader.AddFactory(*factory);
        for (const krSerializeFactory* factory : more)
            reader.AddFactory(*factory);
        krMemoryReadStream in(bytes, krString(u"Scripts\\Test.krScript"));
        std::vector<int32_t> roots;
        reader.ReadDump(in, roots, flag);
        dataVersion = reader.dataVersion;
        return roots;
    }
    // The test kinds' and the game's registry's.
    static const std::vector<const krSerializeFactory*>& Factories()
    {
        static const std::vector<const krSerializeFactory*> factories = []
        {
            static const krTriggerClassFactory<TestRelay> relay;
            static const krTriggerClassFactory<TestDelay> delay;
            static const krTriggerClassFactory<TestNote> note;
            RegisterTriggerClasses();
            std::vector<const krSerializeFactory*> all{&relay, &delay, &note};
            all.insert(all.end(), GetTriggerFactories().begin(), GetTriggerFactories().end());
            return all;
        }();
        return factories;
    }

    const std::unique_ptr<krNetConnectionManager> directServer = MakeTestNetServer();
    // Before the scene: its nodes ask their game as they go.
    TestGame game;
    krNetScene scene;
    int32_t dataVersion = 0;
};
