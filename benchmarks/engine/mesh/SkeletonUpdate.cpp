// One skeleton update of a 60-bone skeleton with two blended layers, against
// the bare samples it takes (two layers of 59 tracks); the update also counts
// its allocations, which should be none.
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/io/krFileSystem.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/mesh/krAnimation.h"
#include "engine/mesh/krSkeleton.h"
#include "tools/skeleton/SkeletonFixtures.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace
{

// Bumped by the replaced global operator new below. A relaxed atomic is enough because only the
// count matters.
std::atomic<int64_t> allocations{0};

constexpr int32_t kBones = 60;
// One update step of 1/60 s, used by both benchmarks.
constexpr float kStep = 1.0f / 60.0f;

// The skeleton file, as the one file of a mount.
class OneFile : public krFileSystem
{
public:
    // Mounting first puts this file system in front of the engine's opens. OpenRead ignores the
    // name and returns a new stream over the same bytes each time.
    explicit OneFile(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) { MountFirst(this); }
    std::unique_ptr<krReadStream> OpenRead(const krString&) override
    {
        return std::make_unique<krMemoryReadStream>(bytes_);
    }
    std::unique_ptr<krWriteStream> OpenWrite(const krString&, int32_t) override { return nullptr; }

private:
    std::vector<uint8_t> bytes_;
};

// Builds the animation bytes in memory and parses them. The two layers get phases 1 and -2, so
// they sample different poses.
std::unique_ptr<krAnimation> Swing(const skeleton::SkeletonLayout& body, float phase)
{
    krMemoryReadStream stream(skeleton::WriteAnimation(skeleton::SwingAnimation(body, 8, true, phase)));
    return std::make_unique<krAnimation>(stream, krString(u"Swing.KRA"));
}

struct SkeletonUpdateRig
{
    // Members are initialised in declaration order, so the file is mounted before krSkeleton reads
    // "Body.KRSK".
    SkeletonUpdateRig()
        : body(skeleton::TreeSkeleton(kBones)), file(skeleton::WriteSkeleton(body)), walk(Swing(body, 1.0f)),
          wave(Swing(body, -2.0f)), skeleton(krString(u"Body.KRSK"), nullptr)
    {
        skeleton.AddAnimation(walk.get());
        skeleton.AddAnimation(wave.get());
        layers[0].animation = walk.get();
        layers[1].animation = wave.get();
        // The second layer is blended at half weight over the first.
        layers[1].weight = 0.5f;
        skeleton.AdoptInstances(layers);
    }
    skeleton::SkeletonLayout body;
    OneFile file;
    std::unique_ptr<krAnimation> walk;
    std::unique_ptr<krAnimation> wave;
    krSkeleton skeleton;
    krAnimationInstance layers[2];
};

// Both swings read and the skeleton's bones made.
bool Ready(SkeletonUpdateRig& rig)
{
    // One update runs first so the bones exist. A tree of 60 bones gives 59 tracks per swing.
    rig.skeleton.Update(kStep);
    return rig.walk->GetTrackCount() == kBones - 1 && rig.wave->GetTrackCount() == kBones - 1 &&
           rig.skeleton.GetMatrices().size() == size_t(kBones);
}

void Update(benchmark::State& state)
{
    SkeletonUpdateRig rig;
    if (!Ready(rig)) return state.SkipWithError("the skeleton or its swings did not read");
    int64_t updates = 0;
    // The count is taken after setup, so only allocations made inside the timed loop are counted.
    const int64_t before = allocations.load();
    for (auto _ : state)
    {
        rig.skeleton.Update(kStep);
        benchmark::DoNotOptimize(rig.skeleton.GetMatrices().data());
        ++updates;
    }
    // This counts every call to operator new in the process during the loop, divided by the number
    // of updates.
    state.counters["allocations per update"] = double(allocations.load() - before) / double(updates);
}

void BareSamples(benchmark::State& state)
{
    SkeletonUpdateRig rig;
    if (!Ready(rig)) return state.SkipWithError("the skeleton or its swings did not read");
    const int32_t tracks = rig.walk->GetTrackCount();
    const int32_t frames = rig.walk->GetFrameCount();
    float time = 0.0f;
    int32_t frame = 0;
    krVertex position;
    krQuaternion rotation;
    for (auto _ : state)
    {
        time += kStep;
        // The frame advances every 0.25 s, i.e. about every 15 steps of 1/60 s, and wraps at the
        // animation's frame count.
        if (time >= 0.25f)
        {
            time -= 0.25f;
            frame = (frame + 1) % frames;
        }
        // Each iteration takes 2 × 59 = 118 samples, one per track per layer.
        for (const krAnimation* animation : {rig.walk.get(), rig.wave.get()})
            for (int32_t track = 0; track < tracks; ++track)
            {
                animation->Sample(track, frame, time, position, rotation, true);
                benchmark::DoNotOptimize(position);
                benchmark::DoNotOptimize(rotation);
            }
    }
}

BENCHMARK(Update)->Name("60-bone update of two layers/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(BareSamples)->Name("60-bone update of two layers/baseline")->Unit(benchmark::kMicrosecond);

} // namespace

// Counting replacements of the global allocation functions. GCC takes the
// free() in the replaced delete for one that meets memory from new.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// Size 0 is raised to 1, so a zero-size request still gets its own non-null block. A failed malloc
// throws std::bad_alloc, as operator new must.
void* operator new(size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    // Memory from the replaced new comes from malloc, so it is returned with free.
    std::free(p);
}

void operator delete(void* p, size_t) noexcept
{
    // The sized form ignores the size and frees the same way.
    std::free(p);
}

RUVEX_BENCHMARK_MAIN();
