#pragma once
// Scenes, entities and a listener for the scene tests. Entities write what happens
// to them into a journal the test reads back.
#include "engine/core/base/krClass.h"
#include "engine/core/scene/krScene.h"
#include "engine/core/scene/krSceneListener.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace scenetest
{

KR_MESSAGE_CLASS(TestPing, int32_t)
KR_MESSAGE_CLASS(TestPong, int32_t)

using Journal = std::vector<std::string>;

inline Journal Take(Journal& journal)
{
    return std::exchange(journal, {});
}

// Ids counted upward from the first one, as the networked scenes hand them out.
class TestScene : public krScene
{
public:
    explicit TestScene(uint32_t firstId = 3) : krScene(firstId) {}
    uint32_t NextId() override { return TakeNextId(); }
};

// Hears krSceneAdd, krSceneDel and TestPing; the hooks run inside the handlers and
// may end the probe itself, so nothing of it is touched after them.
class Probe : public krMessageReceiver
{
    KR_CLASS(Probe, krMessageReceiver)
public:
    Probe(std::string name, Journal* journal) : name(std::move(name)), journal_(journal) {}
    ~Probe() override { Log("~" + name); }

    static void DeclareMessages(krMessageDeclarer<Probe>& messages)
    {
        messages.Handle<krSceneAdd, &Probe::OnSceneAdd>();
        messages.Handle<krSceneDel, &Probe::OnSceneDel>();
        messages.Handle<TestPing, &Probe::OnPing>();
    }
    void OnSceneAdd() { Log("add " + name); }
    void OnSceneDel(const uint8_t& flag)
    {
        Log("del " + name + " " + std::to_string(flag));
        if (onSceneDel) onSceneDel();
    }
    void OnPing(const int32_t&)
    {
        Log("ping " + name);
        if (onPing) onPing();
    }

    const std::string name;
    std::function<void()> onPing, onSceneDel;

protected:
    void Log(std::string line)
    {
        if (journal_) journal_->push_back(std::move(line));
    }

private:
    Journal* journal_;
};

// A probe that also hears TestPong.
class LoudProbe : public Probe
{
    KR_CLASS(LoudProbe, Probe)
public:
    using Probe::Probe;
    static void DeclareMessages(krMessageDeclarer<LoudProbe>& messages)
    {
        messages.Handle<TestPong, &LoudProbe::OnPong>();
    }
    void OnPong(const int32_t&)
    {
        Log("pong " + name);
        if (onPong) onPong();
    }
    std::function<void()> onPong;
};

// Handles nothing.
class Mute : public krMessageReceiver
{
    KR_CLASS(Mute, krMessageReceiver)
};

// Writes every notification, with the entity's name while it can still be asked.
class RecordingListener : public krSceneListener
{
public:
    explicit RecordingListener(Journal* journal) : journal_(journal) {}
    void OnEntityAdded(krMessageReceiver* entity) override { journal_->push_back("added " + NameOf(entity)); }
    void OnEntityDetached(krMessageReceiver* entity) override
    {
        journal_->push_back("detached " + NameOf(entity));
    }
    void OnEntityRemoved(krMessageReceiver*) override { journal_->push_back("removed"); }
    void Reset() override { journal_->push_back("reset"); }

private:
    static std::string NameOf(krMessageReceiver* entity)
    {
        auto* probe = entity->IsKindOf(Probe::ClassId) ? static_cast<Probe*>(entity) : nullptr;
        return probe ? probe->name : "?";
    }
    Journal* journal_;
};

// A scene and a journal for tests that fill the scene with probes.
class SceneFixture : public ::testing::Test
{
protected:
    // Under the given id, or the scene's next one.
    template <class P = Probe> P* Add(const char* name, int32_t id = 0)
    {
        auto made = std::make_unique<P>(name, &journal);
        P* probe = made.get();
        if (id)
            scene.AddEntityWithId(std::move(made), id);
        else
            scene.AddEntity(std::move(made));
        return probe;
    }

    Journal journal;
    TestScene scene;
};

} // namespace scenetest
