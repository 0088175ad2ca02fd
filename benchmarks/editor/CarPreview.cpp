// One world render of the editor with 100 car nodes showing their cars: the
// 32 render passes broadcast to the nodes' scene, each node drawing its
// preview mesh and its marker, against drawing the same 100 meshes directly,
// pass by pass, with the same matrices.
#include "benchmarks/support/PairedReporter.h"
#include "editor/world/krEditCreateCarTrigger.h"
#include "engine/core/config/krVariables.h"
#include "engine/mesh/krMesh.h"
#include "engine/net/krNetScene.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "tests/support/krTestFileSystem.h"
#include "tests/support/krVideoTestRig.h"
#include "tools/car/CarWriter.h"

#include <memory>
#include <vector>

namespace
{

// The 100 nodes sit on a 10 by 10 grid 50 units apart: node i goes to column i % 10 and row i /
// 10, so node 37 lands at x 350, z 150.
constexpr int32_t kCars = 100;
// Pass p is sent with the one-bit mask 1u << p, so 32 passes use every bit of a 32-bit unsigned
// value, from 1 for pass 0 up to 0x80000000 for pass 31.
constexpr int32_t kPasses = 32;

// The demo car's files, listed by bare names as a folder lists them.
class CarFiles : public MemoryFileSystem
{
public:
    // Each name and byte string that WriteCar produces for the demo car is stored in memory, and
    // then one chassis mesh is added under the SkarDemo vehicle folder.
    CarFiles()
    {
        for (auto& [name, bytes] : carfile::WriteCar(carfile::DemoCar()))
            Put(name, bytes);
        Put(u"Vehicles\\SkarDemo\\Chassis1.KRM",
            carfile::MeshBytes(carfile::ChassisModel("Shaders\\krDemoCarBody.KRS")));
    }
    // The base lists without folders, and then each name loses as many leading characters as the
    // pattern's folder part has. For the pattern "Vehicles\\SkarDemo\\*" that is 18 characters; a
    // pattern with no backslash cuts nothing. Found names are appended to list without clearing
    // it, and the result is true only if something matched.
    bool ListFiles(krStringArray& list, const krString& pattern, bool withFolder, bool sorted) override
    {
        krStringArray found;
        MemoryFileSystem::ListFiles(found, pattern, false, sorted);
        const std::u16string_view text = pattern.View();
        const size_t folderEnd = text.rfind(u'\\') == text.npos ? 0 : text.rfind(u'\\') + 1;
        for (const krString& name : found)
            list.emplace_back(withFolder ? name.View() : name.View().substr(folderEnd));
        return !found.empty();
    }
};

struct Rig
{
    // The members are built before this body runs, so the file system, the window and the scene
    // already exist when the nodes are added.
    Rig()
    {
        std::unique_ptr<D3D9Video> video = MakeTestVideo();
        CreateTestRenderer(*video, window, 64, 64);
        krEngine::Global().Init(std::move(video), nullptr, nullptr);
        // The variable is set before any node is made or drawn.
        krVariables.Set(krString(u"ShowEditorCars"), krString(u"1"));
        for (int32_t i = 0; i < kCars; ++i)
        {
            auto node = std::make_unique<krEditCreateCarTrigger>();
            node->carName = krString(u"SkarDemo");
            node->position = {float(i % 10) * 50.0f, 0.0f, float(i / 10) * 50.0f, 0.0f};
            // nodes keeps non-owning pointers, and the scene owns each node. These pointers stay
            // valid only until the destructor resets the scene.
            nodes.push_back(node.get());
            scene->AddEntity(std::unique_ptr<krMessageReceiver>(static_cast<krCreateCar*>(node.release())));
        }
        // One full render runs before any timing, so Previewed and both timed loops see the nodes
        // as they stand after a render.
        Render();
    }
    ~Rig()
    {
        // krVariables is global, so the setting is put back to "0" for whatever runs later in the
        // process.
        krVariables.Set(krString(u"ShowEditorCars"), krString(u"0"));
        // The meshes go before the device.
        scene.reset();
        krEngine::Global().ReleaseDevices();
    }
    void Render()
    {
        for (int32_t pass = 0; pass < kPasses; ++pass)
        {
            // Each pass sends its index, its one-bit mask (pass 5 gives 32) and the world style.
            krTriggerRenderData record{nullptr, pass, int32_t(1u << pass), style};
            scene->Broadcast<krTriggerRender>(record);
        }
    }
    // This is true only when every node holds exactly one preview entry. DirectDraw relies on that
    // when it takes entry [0].
    bool Previewed() const
    {
        for (const krEditCreateCarTrigger* node : nodes)
            if (node->GetPreview().size() != 1) return false;
        return true;
    }

    CarFiles files;
    TestVideoWindow window;
    // The world render's style, as the game layer draws with it.
    const int32_t style = GetShaderStyleId(krString(u"RenderWorld"));
    std::unique_ptr<krNetScene> scene = std::make_unique<krNetScene>();
    std::vector<krEditCreateCarTrigger*> nodes;
};

void Broadcast(benchmark::State& state)
{
    // Building the Rig, including its first render, happens outside the timed loop, so only Render
    // is measured.
    Rig rig;
    if (!rig.Previewed()) return state.SkipWithError("the car nodes loaded no preview");
    for (auto _ : state)
        rig.Render();
}

void DirectDraw(benchmark::State& state)
{
    Rig rig;
    if (!rig.Previewed()) return state.SkipWithError("the car nodes loaded no preview");
    // The mesh pointers and world matrices are worked out once, before timing, from each node's
    // orientation and position. The meshes belong to the nodes' previews and live as long as rig
    // does.
    std::vector<std::pair<krMesh*, krMatrix34>> cars;
    for (krEditCreateCarTrigger* node : rig.nodes)
        cars.emplace_back(node->GetPreview()[0].mesh.get(),
                          krMatrix34::FromRotation(node->orientation.ToMatrix(), node->position));
    // Passes form the outer loop and meshes the inner one, the same order in which the broadcast
    // reaches all nodes for each pass.
    for (auto _ : state)
        for (int32_t pass = 0; pass < kPasses; ++pass)
            for (auto& [mesh, world] : cars)
                mesh->DrawOne(world, pass, rig.style);
}

BENCHMARK(Broadcast)->Name("world render of 100 previewed car nodes/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(DirectDraw)
    ->Name("world render of 100 previewed car nodes/baseline")
    ->Unit(benchmark::kMicrosecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
