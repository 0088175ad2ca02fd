#pragma once
// A timed effect component that moves effect variables along straight ramps: each
// step it hands its effect the current value of every ramp that has not yet
// run out, as text with two decimals, and the effect passes it to all its
// components. With a Repeat period its clock wraps and the ramps run again.
#include "engine/core/base/krClass.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "game/fx/core/krXmlElementHandler.h"

#include <cstdint>
#include <vector>

class krEffectSystem;

// One ramp: the variable (hash of its name) from Start to Stop over Time seconds.
struct krVarRamp
{
    uint32_t variableId = 0;
    float start = 0.0f;
    float stop = 0.0f;
    float time = 0.0f;
};
static_assert(sizeof(krVarRamp) == 16);

class krVarController : public krMessageReceiver, public krXmlElementHandler
{
    KR_CLASS(krVarController, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krVarController>& messages)
    {
        messages.Handle<krManualUpdate, &krVarController::OnManualUpdate>();
    }

    explicit krVarController(krEffectSystem* owner) : owner_(owner) {}

    // VarController: TTL, Repeat; Var: Name, Start, Stop, Time (one ramp each).
    int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) override;
    // The same settings and clock, bound to no effect until the copy's effect binds it.
    std::unique_ptr<krMessageReceiver> Clone() override;

    virtual void OnManualUpdate(const krManualUpdateData& update);

    krEffectSystem* GetOwner() const { return owner_; }
    void SetOwner(krEffectSystem* owner) { owner_ = owner; }

    float repeat = 1e12f;
    float timeToLive = 1e12f;
    std::vector<krVarRamp> ramps;
    float time = 0.0f;

private:
    void Send(const krVarRamp& ramp, float value);

    krEffectSystem* owner_;
};
