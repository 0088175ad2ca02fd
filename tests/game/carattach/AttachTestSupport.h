#pragma once
// What the attachment tests share: models written by the mesh writer into files
// in memory, a scene, and the kinds registered as start-up registers them.
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/mesh/krMesh.h"
#include "game/carattach/krMeshObjectKinds.h"
#include "game/fx/mesh/krEntityEmitter.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/mesh/MeshWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class AttachTestScene : public krScene
{
public:
    AttachTestScene() : krScene(1) {}
    uint32_t NextId() override { return TakeNextId(); }
};

using AttachProperties = std::vector<std::pair<std::string, std::string>>;

// A node's property text: "NAME VALUE" lines.
inline std::string PropertyText(const AttachProperties& properties)
{
    std::string text;
    for (const auto& [name, value] : properties)
        text += name + " " + value + "\r\n";
    return text;
}

// One triangle drawn by every node; each node has the properties given. The
// triangle's box has centre (0.5, 0, 0.5).
inline meshfile::MeshLayout ModelLayout(const std::vector<AttachProperties>& nodes)
{
    meshfile::MeshLayout layout = meshfile::ExampleMesh();
    layout.helpers.clear();
    layout.subMeshes.clear();
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        meshfile::SubMesh node;
        node.name = "Node" + std::to_string(i);
        node.properties = PropertyText(nodes[i]);
        layout.subMeshes.push_back(node);
    }
    return layout;
}

class AttachTest : public testing::Test
{
protected:
    AttachTest() { RegisterMeshObjectKinds(); }
    ~AttachTest() override
    {
        if (scene) scene->Destroy();
        krAdvancedMesh::EntityKinds().clear();
        krAdvancedMesh::HelperKinds().clear();
        krAdvancedMesh::DefaultLightKind() = nullptr;
        krEntityEmitter::EmitterKinds().clear();
    }

    void PutModel(const std::u16string& name, const meshfile::MeshLayout& layout)
    {
        const std::vector<uint8_t> bytes = meshfile::WriteMesh(layout);
        files.Put(name, std::string(bytes.begin(), bytes.end()));
    }

    // A mesh entity of the layout, not in a scene.
    std::unique_ptr<krAdvancedMesh> Model(const meshfile::MeshLayout& layout,
                                          krMessageReceiver* owner = nullptr)
    {
        PutModel(u"Model.KRM", layout);
        return std::make_unique<krAdvancedMesh>(owner, krString(u"Model.KRM"), krString(), 1);
    }

    // The sub-entities of the kind T, in list order.
    template <class T> static std::vector<T*> SubEntitiesOf(const krAdvancedMesh& model)
    {
        std::vector<T*> found;
        for (const krSubEntity& sub : model.GetSubEntities())
            if (sub.object->IsKindOf(T::ClassId)) found.push_back(static_cast<T*>(sub.object.Get()));
        return found;
    }

    // One update step of the seconds, straight to the entity.
    static void Step(krMessageReceiver& entity, float seconds)
    {
        krUpdateData update{};
        update.stepTime = seconds;
        krSendMessage<krUpdate>(entity, update);
    }

    static std::vector<std::string> ClassNames(const krAdvancedMesh& model)
    {
        std::vector<std::string> names;
        for (const krSubEntity& sub : model.GetSubEntities())
            names.push_back(sub.object->GetClassName().ToUtf8());
        return names;
    }

    MemoryFileSystem files;
    ConsoleCapture console;
    // Null once a derived fixture destroyed it before its own members.
    AttachTestScene* scene = new AttachTestScene;
};
