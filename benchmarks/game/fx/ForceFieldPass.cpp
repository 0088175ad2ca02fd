// One collision pass and update of a sphere force field touched by 64 and by
// 512 bodies with four contacts each: the contacts reach the field as the pass
// offers them (one message each), and the update pushes every body from the
// mean of its contacts. Beside it a plain loop sums the same contacts per body
// into an array indexed by body and gives each body the same push (goal: a
// ratio of at most 3 at 512 bodies). The ratio shows what the messages, the
// per-body lookup, the lock and the checked body handles add.
#include "benchmarks/support/PairedReporter.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "engine/physics/krPhysicsMessages.h"
#include "game/fx/fields/krForceField.h"
#include "tests/support/krTestWorldOwner.h"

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
        body.SetGeometry(&box);
        body.SetPosition({float(i % 16) - 8.0f, 0.0f, float(i / 16) - 16.0f, 0.0f});
        body.Enable();
    }
    krBoxGeometry box{krVertex{0.4f, 0.4f, 0.4f, 0.0f}};
    krBody body;
};

// The bodies and the contacts the pass would offer, four per body in a row.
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
                contact.position = b->body.GetPosition() + krVertex{0.1f * float(k), 0.0f, 0.0f, 0.0f};
                contacts.push_back(contact);
            }
        field.settings.maxRadius = 40.0f;
        field.settings.relForce = {100.0f, 100.0f, 100.0f, 0.0f};
    }
    TestWorldOwner owner;
    krForceField field;
    std::vector<std::unique_ptr<ForceFieldBody>> bodies;
    std::vector<krContact> contacts;
};

template <int Bodies> void OursForceFieldPass(benchmark::State& state)
{
    ForceFieldScene scene(Bodies);
    krManualUpdateData update{kForceFieldStep};
    for (auto _ : state)
    {
        for (krContact& contact : scene.contacts)
        {
            krContact offered = contact;
            krSendMessage<krContact>(scene.field, offered);
        }
        krSendMessage<krManualUpdate>(scene.field, update);
    }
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
    const krVertex centre = scene.field.GetSphere().GetPosition();
    for (auto _ : state)
    {
        for (size_t i = 0; i < scene.contacts.size(); ++i)
        {
            sums[size_t(owners[i])] = sums[size_t(owners[i])] + scene.contacts[i].position;
            ++counts[size_t(owners[i])];
        }
        for (size_t b = 0; b < sums.size(); ++b)
        {
            krBody& body = scene.bodies[b]->body;
            const krVertex mean = sums[b] * (1.0f / float(counts[b]));
            const krVertex push = (mean - centre) * (body.GetMass() / 1500.0f);
            body.AddForceAtPosition(push, body.GetPosition());
            sums[b] = {};
            counts[b] = 0;
        }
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
