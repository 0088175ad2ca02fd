// One collision pass and update of a sphere force field touched by 64 and by
// 512 bodies with four contacts each: as the pass does, each touching body's
// pair is first put to the field's pair test, then its contacts are offered
// one message each; the update pushes every body from the mean of its
// contacts. Beside it a plain loop sums the same contacts per body into an
// array indexed by body, nothing more (goal: a ratio of at most 3 at 512
// bodies). The ratio shows what the messages, the pair tests, the per-body
// lookup, the lock, the checked body handles and the pushes add.
#include "benchmarks/support/PairedReporter.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krContactOffer.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "game/forcefields/krForceField.h"
#include "tests/support/krTestWorldOwner.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
constexpr int kForceFieldContacts = 4;
constexpr float kForceFieldStep = 1.0f / 60.0f;

struct ForceFieldBody
{
    ForceFieldBody(krPhysicsWorld& world, int i) : body(&world)
    {
        // A car's category: recorded, unlike the default all-ones mask.
        box.SetCategoryBits(0x4);
        body.SetGeometry(&box);
        body.SetPosition({float(i % 16) - 8.0f, 0.0f, float(i / 16) - 16.0f, 0.0f});
        body.Enable();
    }
    krBoxGeometry box{krVertex{0.4f, 0.4f, 0.4f, 0.0f}};
    krBody body;
};

// The bodies, their pair tests and the contacts the pass would offer, four per
// body in a row after the body's pair test.
struct ForceFieldScene
{
    explicit ForceFieldScene(int bodies)
    {
        for (int i = 0; i < bodies; ++i)
            this->bodies.push_back(std::make_unique<ForceFieldBody>(owner.world, i));
        for (const auto& b : this->bodies)
            for (int k = 0; k < kForceFieldContacts; ++k)
            {
                krContact contact;
                contact.geometry = &field.GetSphere();
                contact.otherGeometry = &b->box;
                contact.otherBody = &b->body;
                contact.receiver = &field;
                contact.position = b->body.GetPosition() + krVertex{0.1f * float(k), 0.0f, 0.0f, 0.0f};
                contacts.push_back(contact);
            }
        for (const auto& b : this->bodies)
        {
            krCollisionData pair{};
            pair.geometry = &field.GetSphere();
            pair.otherGeometry = &b->box;
            pairs.push_back(pair);
        }
        field.settings.maxRadius = 40.0f;
        field.settings.relForce = {100.0f, 100.0f, 100.0f, 0.0f};
    }
    TestWorldOwner owner;
    krForceField field;
    std::vector<std::unique_ptr<ForceFieldBody>> bodies;
    std::vector<krContact> contacts;
    std::vector<krCollisionData> pairs;
};

template <int Bodies> void OursForceFieldPass(benchmark::State& state)
{
    ForceFieldScene scene(Bodies);
    krManualUpdateData update{kForceFieldStep};
    const auto pass = [&]
    {
        // The pass sends its records by reference; the field writes only its answers.
        for (size_t pair = 0; pair < scene.pairs.size(); ++pair)
        {
            scene.pairs[pair].accept = true;
            krSendMessage<krCollision>(scene.field, scene.pairs[pair]);
            if (!scene.pairs[pair].accept) continue;
            // The pass looks the pair's handlers up at its first point.
            krContactSenders senders;
            for (size_t k = 0; k < size_t(kForceFieldContacts); ++k)
                senders.first.Send(scene.field, scene.contacts[pair * size_t(kForceFieldContacts) + k]);
        }
        krSendMessage<krManualUpdate>(scene.field, update);
    };
    // The first pass must push the bodies: the field took their pairs and contacts.
    // No world step follows, so the push is in the force gathered for the next.
    pass();
    const auto unpushed = [](const std::unique_ptr<ForceFieldBody>& b)
    {
        const krVertex pushed = b->body.GetForce();
        return pushed.x == 0.0f && pushed.y == 0.0f && pushed.z == 0.0f;
    };
    if (std::all_of(scene.bodies.begin(), scene.bodies.end(), unpushed))
        return state.SkipWithError("the field pushed no body");
    if (std::any_of(scene.bodies.begin(), scene.bodies.end(), unpushed))
        return state.SkipWithError("the field left a body unpushed");
    for (auto _ : state)
        pass();
    state.SetItemsProcessed(state.iterations() * int64_t(scene.contacts.size()));
}

template <int Bodies> void BaselineForceFieldPass(benchmark::State& state)
{
    ForceFieldScene scene(Bodies);
    // Which body each contact belongs to, as an index.
    std::vector<int> owners;
    for (size_t i = 0; i < scene.contacts.size(); ++i)
        owners.push_back(int(i / kForceFieldContacts));
    std::vector<krVertex> sums(scene.bodies.size());
    std::vector<int> counts(scene.bodies.size());
    for (auto _ : state)
    {
        std::fill(sums.begin(), sums.end(), krVertex{});
        std::fill(counts.begin(), counts.end(), 0);
        for (size_t i = 0; i < scene.contacts.size(); ++i)
        {
            sums[size_t(owners[i])] = sums[size_t(owners[i])] + scene.contacts[i].position;
            ++counts[size_t(owners[i])];
        }
        benchmark::DoNotOptimize(sums.data());
        benchmark::DoNotOptimize(counts.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(scene.contacts.size()));
}

BENCHMARK(OursForceFieldPass<64>)->Name("a force field pass of 64 bodies/ours");
BENCHMARK(BaselineForceFieldPass<64>)->Name("a force field pass of 64 bodies/baseline");
BENCHMARK(OursForceFieldPass<512>)->Name("a force field pass of 512 bodies/ours");
BENCHMARK(BaselineForceFieldPass<512>)->Name("a force field pass of 512 bodies/baseline");
} // namespace

RUVEX_BENCHMARK_MAIN();
