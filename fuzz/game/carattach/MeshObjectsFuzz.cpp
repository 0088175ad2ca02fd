// A model entity built from one fuzzed mesh file with every mesh-object kind
// registered. Every file name reads the input itself, so attached meshes and
// light models nest into it: nesting stays within its caps, and placing the
// model, its effect variables and an update step run over whatever it made.
#include "engine/core/io/krFileSystem.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "fuzz/support/FuzzCheck.h"
#include "game/carattach/krMeshObjectKinds.h"
#include "game/carattach/krMeshObjectMesh.h"

#include <vector>

namespace
{

class EveryNameIsTheInput : public krFileSystem
{
public:
    EveryNameIsTheInput() { MountFirst(this); }
    bool Exists(const krString&) override { return true; }
    bool CanRead(const krString&) override { return true; }
    std::unique_ptr<krReadStream> OpenRead(const krString& name) override
    {
        return std::make_unique<krMemoryReadStream>(bytes, name);
    }
    std::unique_ptr<krWriteStream> OpenWrite(const krString&, int32_t) override { return nullptr; }

    std::vector<uint8_t> bytes;
};

class FuzzScene : public krScene
{
public:
    FuzzScene() : krScene(1) {}
    uint32_t NextId() override { return TakeNextId(); }
};

// The attached meshes below the entity, at most kMaxNesting deep; counts them.
int32_t AttachedBelow(const krAdvancedMesh& entity, int32_t depth)
{
    FUZZ_CHECK(depth <= krMeshObjectMesh::kMaxNesting);
    int32_t count = 0;
    for (const krSubEntity& sub : entity.GetSubEntities())
        if (sub.object->IsKindOf(krMeshObjectMesh::ClassId))
            count += 1 + AttachedBelow(*static_cast<krMeshObjectMesh*>(sub.object.Get()), depth + 1);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static EveryNameIsTheInput files;
    static const bool registered = (RegisterMeshObjectKinds(), true);
    (void)registered;
    files.bytes.assign(data, data + size);

    FuzzScene* scene = new FuzzScene;
    auto modelOwned = std::make_unique<krAdvancedMesh>(nullptr, krString(u"Fuzz.KRM"), krString(), 1);
    auto* model = modelOwned.get();
    for (const krSubEntity& sub : model->GetSubEntities())
        if (sub.object->IsKindOf(krMeshObjectMesh::ClassId))
            FUZZ_CHECK(AttachedBelow(*static_cast<krMeshObjectMesh*>(sub.object.Get()), 1) <
                       krMeshObjectMesh::kMaxPerModel);
    scene->AddEntity(std::move(modelOwned));
    const krMatrix34 placement = krMatrix34::Identity;
    model->SetOrientation(&placement, 1, {}, {});
    for (const char16_t* group : {u"HeadLight", u"BrakeLight", u"RealBrakeLight", u"CopLight1"})
        model->SetEffectVarByName(group, u"0.5");
    krUpdateData update{};
    update.stepTime = 1.0f / 60;
    scene->Broadcast<krUpdate>(update);
    scene->Destroy();
    return 0;
}
