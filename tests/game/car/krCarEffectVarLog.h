#pragma once
// The effect variables a car sends its model, heard by an entity attached to
// the model in the car's scene.
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "game/car/krNewCar.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CarEffectVarLog : public krMessageReceiver
{
    KR_CLASS(CarEffectVarLog, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<CarEffectVarLog>& messages)
    {
        messages.Handle<krUpdateEffectVar, &CarEffectVarLog::OnVar>();
    }
    void OnVar(krUpdateEffectVarData* var) { vars.emplace_back(var->variableId, std::u16string(var->value)); }

    // The values the variable was given, in order.
    std::vector<std::u16string> ValuesOf(const char16_t* name) const
    {
        std::vector<std::u16string> values;
        for (const auto& [id, value] : vars)
            if (id == int32_t(HashStringW(name))) values.push_back(value);
        return values;
    }

    std::vector<std::pair<int32_t, std::u16string>> vars;
};

// Attached to the model of a car in a scene; the scene owns it.
inline CarEffectVarLog& LogEffectVars(krNewCar& car)
{
    auto log = std::make_unique<CarEffectVarLog>();
    CarEffectVarLog& attached = *log;
    car.Model()->AttachEntity(std::move(log), nullptr);
    return attached;
}
