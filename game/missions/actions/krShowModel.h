#pragma once
// Shows a mesh model (an arrow by default) in the world when it fires: at the
// node's own placement, or on each entity that its target-link nodes answer
// with, the node's placement applied on top of the entity's. The model is built
// at pre-cache, enters the scene when the node fires and leaves it on a reset.
// A name that begins with "return" is a script expression giving the file name.
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krKeptEntity.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "game/camera/krCameraMessages.h"
#include "game/missions/krTrigger.h"

#include <vector>

class krAdvancedMesh;

class krShowModel : public krTrigger
{
    KR_CLASS(krShowModel, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krShowModel>& messages);

    krShowModel();
    ~krShowModel() override;

    void Destroy(void* data) override;
    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void OnSceneAdd();
    virtual void OnSceneDel();
    virtual void OnPreCache();
    virtual void OnTriggerReset();
    virtual void OnTriggerMessage(int32_t instigator);
    virtual void OnUpdate();
    virtual void OnTriggerRender(const krTriggerRenderData& pass);
    virtual void OnRender(const krRenderContext& render);
    virtual void GetOrientation(krTriggerOrientationData& record);
    virtual void OnOrientationMessage(const krOrientationMessageData& record);

    // The node's own placement L.
    krMatrix34 OwnPlacement() const;

    krString modelName;
    uint8_t collision = 0;
    std::vector<int32_t> targetLinks;
    krVertex position;
    krQuaternion rotation;
    // The node's own; in the scene while it shows.
    krKeptEntity<krAdvancedMesh> model;
    uint8_t shown = 0;

private:
    template <class Fields> void ListFields(Fields& fields);
    enum class Standing
    {
        PassedOver,
        Placed,
        Unplaced,
    };
    // Where a target entity stands (W); a destroyed car is passed over.
    Standing PlaceTarget(int32_t id, krMatrix34& placement) const;
    // The entities the target-link node answers with, in order.
    std::vector<int32_t> TargetsOf(int32_t link) const;
    // The file name the model is built from: the script expression's value, or
    // the name as it stands.
    krString EvaluateName() const;
    void BuildModel(const krString& name);
    void TakeModelOut();
    void DeleteModel();

    void OnDestroyMessage(uint8_t& data);
};
