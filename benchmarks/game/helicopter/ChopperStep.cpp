// One world step of a level of 10,000 static boxes with ten living
// helicopters (their flight, hull, probes and sensor sphere against the
// level) beside the same level stepped without them (goal: at most 2).
#include "benchmarks/support/PairedReporter.h"
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetScene.h"
#include "game/base/krRunningGame.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/helicopter/krChopper.h"
#include "game/helicopter/krChopperDefinition.h"
#include "tests/game/helicopter/krChopperFolderWriter.h"
#include "tests/support/krTestWorldOwner.h"

#include <memory>
#include <vector>

namespace
{

// The boxes form a 100 x 100 grid.
constexpr int32_t kLevelPieces = 10000;
constexpr int32_t kHelicopters = 10;
// The same fixed step of 1/60 s goes to both the entity update and the world step.
constexpr float kChopperStep = 1.0f / 60.0f;

struct ChopperLevel
{
    // Clears the chopper list, then puts a chopper folder named Bench into the in-memory files.
    // The spawn records below ask for the type Bench.
    explicit ChopperLevel(int32_t helicopters)
    {
        ClearChopperList();
        files.Put(u"Choppers\\Bench", "");
        files.Put(u"Choppers\\Bench\\Properties.XML", "<Chopper><Camera/></Chopper>");
        files.Put(u"Choppers\\Bench\\Body.KRM", chopperfile::BodyFile(chopperfile::TestPieces()));
        // A 100 x 100 grid of boxes 2.5 apart on the ground of the owner's space.
        for (int32_t i = 0; i < kLevelPieces; ++i)
        {
            auto& piece =
                pieces.emplace_back(std::make_unique<krBoxGeometry>(krVertex{1.0f, 0.5f, 1.0f, 0.0f}));
            // Boxes are 2.5 apart, so i = 101 sits at x 2.5, z 2.5, and the grid spans 0 to 247.5
            // on both axes.
            piece->SetPosition({float(i % 100) * 2.5f, 0.0f, float(i / 100) * 2.5f, 0.0f});
            piece->SetCategoryBits(krCollisionCategory::kWorld);
            // The pieces are world-category statics with no collide bits of their own.
            piece->SetCollideBits(0);
            piece->SetStatic();
            owner.world.AddGeometry(piece.get());
        }
        scene.SetSceneReceiver(&owner);
        for (int32_t i = 0; i < helicopters; ++i)
        {
            krChopperSpawnInfo record;
            record.type = krString(u"Bench");
            record.hp = record.maxHp = 100.0f;
            // Helicopters start 20 apart along x from 20, at height 120 and z 200; i = 9 starts at
            // x 200, still inside the grid's span.
            record.position = {20.0f + 20.0f * float(i), 120.0f, 200.0f, 0.0f};
            std::unique_ptr<krChopper> chopper = krChopper::Create(&game, record);
            // A helicopter that Create refuses is skipped, and made counts only those created;
            // Steps compares made with the count asked for.
            if (!chopper) continue;
            ++made;
            chopper->input.forward = 1.0f;
            // Full forward input and a turn input of 5 are set once and kept for every step.
            chopper->input.turn = 5.0f;
            scene.AddEntity(std::move(chopper));
        }
    }
    // The scene is destroyed first, then the chopper list is cleared again, so the next case
    // starts from an empty list.
    ~ChopperLevel()
    {
        scene.Destroy();
        ClearChopperList();
    }
    // Each step broadcasts the update to the scene's entities, then lets the world collide and
    // step by the same 1/60 s.
    void Step()
    {
        krUpdateData update{};
        update.stepTime = kChopperStep;
        scene.Broadcast<krUpdate>(update);
        owner.world.Collide();
        owner.world.Step(kChopperStep);
    }

    int32_t made = 0;
    MemoryFileSystem files;
    krNoRunningGame game;
    TestWorldOwner owner;
    std::vector<std::unique_ptr<krBoxGeometry>> pieces;
    // Deleted through Destroy, before the pieces and the world.
    krNetScene& scene = *new krNetScene;
};

void Steps(benchmark::State& state, int32_t helicopters)
{
    ChopperLevel level(helicopters);
    // The run is skipped unless every requested helicopter and all 10,000 pieces exist; for the
    // baseline, 0 made matches 0 asked.
    if (level.made != helicopters || level.pieces.size() != size_t(kLevelPieces))
        return state.SkipWithError("the helicopters or the level were not made");
    for (auto _ : state)
        level.Step();
}

// The two cases differ only in the helicopter count passed to Steps.
void WithHelicopters(benchmark::State& state)
{
    Steps(state, kHelicopters);
}

void WithoutHelicopters(benchmark::State& state)
{
    Steps(state, 0);
}

BENCHMARK(WithHelicopters)
    ->Name("world step of 10,000 level boxes with 10 helicopters/ours")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(WithoutHelicopters)
    ->Name("world step of 10,000 level boxes with 10 helicopters/baseline")
    ->Unit(benchmark::kMicrosecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
