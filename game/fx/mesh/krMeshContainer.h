#pragma once
// The effect file's MeshContainer: a named set of meshes loaded from every
// file its pattern matches, found by its name while it is in a scene, handing
// out copies of a random member. Never copied per effect instance.
#include "engine/core/base/krClass.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krMesh.h"
#include "game/fx/core/krContainerRegistry.h"
#include "game/fx/core/krXmlElementHandler.h"

#include <cstdint>
#include <memory>
#include <vector>

class krMeshContainer : public krMessageReceiver, public krXmlElementHandler
{
    KR_CLASS(krMeshContainer, krMessageReceiver)
public:
    static constexpr const char16_t* kRegistryKind = u"MeshContainer";

    // Enters the table of that game.
    explicit krMeshContainer(krRunningGame& game) : registration_(game) {}

    static void DeclareMessages(krMessageDeclarer<krMeshContainer>& messages)
    {
        messages.Handle<krSceneAdd, &krMeshContainer::OnSceneAdd>();
        messages.Handle<krSceneDel, &krMeshContainer::OnSceneDel>();
    }

    // MeshContainer: Name, FileName (a pattern; every match is loaded, in
    // listing order). Child elements are pushed and read nothing.
    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;
    std::unique_ptr<krMessageReceiver> Clone() override { return nullptr; }

    virtual void OnSceneAdd() { registration_.Enter(this); }
    virtual void OnSceneDel() { registration_.Leave(); }

    // Null when no container of that game and name is in a scene.
    static krMeshContainer* Find(const krRunningGame& game, const krString& name)
    {
        return krContainerRegistry<krMeshContainer>::Find(game, name.Hash());
    }

    // A copy of the mesh picked with RandomInt() % count, sharing its data;
    // null when the container is empty.
    std::unique_ptr<krMesh> CreateRandomMesh() const;

    const krString& GetName() const { return registration_.GetName(); }
    const std::vector<std::unique_ptr<krMesh>>& GetMeshes() const { return meshes_; }

private:
    void LoadMatches(const krString& pattern);

    krContainerRegistration<krMeshContainer> registration_;
    std::vector<std::unique_ptr<krMesh>> meshes_;
};

using krMeshContainerLink = krContainerLink<krMeshContainer>;
