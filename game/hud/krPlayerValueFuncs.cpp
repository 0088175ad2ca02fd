/*
 * Answers value, text and colour requests for one local player's HUD items. Small helpers find the
 * car, driver or character from the item's PlayerIndex and check its class first. Text handlers
 * that show a number call their own GetValue through AskMenuValue, so text and value agree. Boost,
 * steering and bonus readers accept only the exact class, while speed, rpm and gear accept any car
 * derived from krNewCar. When a lookup fails, the handler returns without touching the record.
 */
#include "game/hud/krPlayerValueFuncs.h"

#include "engine/menu/krMenuColorBlend.h"
#include "engine/menu/krMenuText.h"
#include "game/ai/krHumanDriver.h"
#include "game/car/aids/krCarBonusSystem.h"
#include "game/car/krNewCar.h"
#include "game/characters/krAnimatedDriver.h"
#include "game/hud/krHudFunctionSupport.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
// Any car the HUD can read: speed, rpm and gear.
krNewCar* PlayerCar(const krPropertyTable& properties)
{
    krMessageReceiver* car = HudPlayerCar(HudPlayerIndex(properties));
    // IsKindOf also accepts classes derived from krNewCar.
    return car && car->IsKindOf(krNewCar::ClassId) ? static_cast<krNewCar*>(car) : nullptr;
}

// Boost and steering are a krNewCar's own, not a derived class's.
krNewCar* ExactPlayerCar(const krPropertyTable& properties)
{
    krMessageReceiver* car = HudPlayerCar(HudPlayerIndex(properties));
    // A class id compare: a derived car gives null here.
    return car && car->GetClassId() == krNewCar::ClassId ? static_cast<krNewCar*>(car) : nullptr;
}

krHumanDriver* ExactHumanDriver(const krPropertyTable& properties)
{
    krMessageReceiver* driver = HudPlayerDriver(HudPlayerIndex(properties));
    return driver && driver->GetClassId() == krHumanDriver::ClassId ? static_cast<krHumanDriver*>(driver)
                                                                    : nullptr;
}

// The car's character in seat "PlayerIndex"; none outside the seats.
krAnimatedDriver* PlayerCharacter(const krPropertyTable& properties)
{
    const int32_t index = HudPlayerIndex(properties);
    // The same index picks both the car and its seat, so player 1 reads seat 1 of car 1.
    krNewCar* car = HudPlayerCar(index) ? PlayerCar(properties) : nullptr;
    // A negative index or one past the seat array gives none; a seat holding a driver that is not
    // a krAnimatedDriver casts to null.
    if (!car || index < 0 || index >= int32_t(std::size(car->Crew().Seats()))) return nullptr;
    return dynamic_cast<krAnimatedDriver*>(car->Crew().Seats()[index]);
}

void TextFromValue(krMessageReceiver& self, krMenuTextData& record)
{
    // AskMenuValue sends the value request to self, so the text shows this function's own
    // GetValue.
    const float value = AskMenuValue(self, record.properties);
    // %.0f rounds, so 87.6 shows as 88.
    record.text = krString::Format(u"%.0f", double(value));
}

// The gear's language key; a value that is no number counts as no gear.
int32_t GearKey(float value)
{
    // Gear 3 gives key 80014, gear 0 gives 80011 and gear -1 gives 80010.
    const float key = float(krPlayerGear::kGearKeyBase) + value;
    if (std::isnan(key)) return krPlayerGear::kGearKeyBase;
    // Same half-range clamp as for positions: the cast cannot overflow, and 2.7 truncates to 2.
    return int32_t(std::clamp(key, float(INT_MIN / 2), float(INT_MAX / 2)));
}
} // namespace

void krPlayerSpeed::GetValue(krMenuValueData& record)
{
    if (const krNewCar* car = PlayerCar(record.properties))
        record.value = car->Body().GetLinearVelocity().Length() * 0.36f * 0.75f;
}

void krPlayerSpeed::OnText(krMenuTextData& record)
{
    TextFromValue(*this, record);
}

void krPlayerRPM::GetValue(krMenuValueData& record)
{
    if (const krNewCar* car = PlayerCar(record.properties))
        record.value = car->Sounds().EngineRpmValues()[0];
}

void krPlayerRPM::OnText(krMenuTextData& record)
{
    TextFromValue(*this, record);
}

void krPlayerGear::GetValue(krMenuValueData& record)
{
    if (const krNewCar* car = PlayerCar(record.properties))
        record.value = float(car->Inputs().Controls().Gear);
}

void krPlayerGear::OnText(krMenuTextData& record)
{
    record.text = GetLanguageTextByNumber(GearKey(AskMenuValue(*this, record.properties)));
}

void krPlayerGear::OnColor(krMenuColorData& record)
{
    const krNewCar* car = PlayerCar(record.properties);
    if (!car) return;
    const int32_t gear = car->Inputs().Controls().Gear;
    // Gear 0 or below and gear 6 are white; gears 1 to 5 and any gear above 6 are red.
    if (gear <= 0 || gear == 6)
        SetMenuColour(record, 1.0f, 1.0f, 1.0f, 1.0f);
    else
        SetMenuColour(record, 1.0f, 0.0f, 0.0f, 1.0f);
}

void krPlayerBoost::GetValue(krMenuValueData& record)
{
    if (const krNewCar* car = ExactPlayerCar(record.properties)) record.value = car->Aids().BoostAmount();
}

// Handles the colour request but leaves the colour as it came; the same holds for the power move
// below.
void krPlayerBoost::OnColor(krMenuColorData&) {}

void krPlayerPowerMove::GetValue(krMenuValueData& record)
{
    if (krHumanDriver* driver = ExactHumanDriver(record.properties)) record.value = driver->GetCarBonus();
}

void krPlayerPowerMove::OnColor(krMenuColorData&) {}

void krPlayerSteer::GetValue(krMenuValueData& record)
{
    if (const krNewCar* car = ExactPlayerCar(record.properties)) record.value = car->Aids().SteerValue();
}

void krPlayerSteer::OnText(krMenuTextData& record)
{
    const krNewCar* car = ExactPlayerCar(record.properties);
    if (!car) return;
    // The item's own key gives the format text; a car that is not exactly krNewCar leaves the text
    // as it came.
    record.text = FormatHudNumber(GetLanguageText(record.key), krHudNumberKind::Float,
                                   double(car->Aids().SteerValue()));
}

void krCarBonusMessage::OnText(krMenuTextData& record)
{
    krHumanDriver* driver = ExactHumanDriver(record.properties);
    const krCarBonusSystem* bonus = driver ? driver->GetBonusSystem() : nullptr;
    if (!bonus) return;
    // A missing MessageID reads panel value 0.
    const int32_t index = record.properties.Get(u"MessageID").GetInt(0);
    const krString format = GetLanguageText(record.properties.Get(u"Key").GetValue());
    record.text = FormatHudNumber(format, krHudNumberKind::Integer, double(bonus->GetPanelValue(index)));
}

void krSkarvolSteerFunc::OnColor(krMenuColorData& record)
{
    const krAnimatedDriver* character = PlayerCharacter(record.properties);
    // Only a launched character with time left is tinted; the !(x > 0) form also rejects NaN.
    if (!character || !character->launched || !(character->steerForceTime > 0.0f)) return;
    BlendMenuColor(record, record.properties.Get(u"EnabledColor").GetValue(), 1.0f);
    if (record.properties.Get(u"Smooth").GetInt(0) != 0)
        record.colour[3] = character->steerForceTime * 0.5f * record.colour[3];
}

void krSkarvolSteerFunc::GetValue(krMenuValueData& record)
{
    const krAnimatedDriver* character = PlayerCharacter(record.properties);
    if (!character || !character->launched) return;
    // Fraction of the full time left: 3 of 6 gives 0.5.
    const float full = character->definition.steerForceTimer;
    // No full time: nothing left to show rather than a division by zero.
    record.value = full != 0.0f ? character->steerForceTime / full : 0.0f;
}

void krSkarvolScoreFunc::OnText(krMenuTextData&) {}
