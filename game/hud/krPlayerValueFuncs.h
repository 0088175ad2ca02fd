#pragma once
// The racing HUD functions that show one local player's state ("PlayerIndex"):
// the car's speed, engine rpm, gear, boost reserve and steering, the driver's
// bonus meter and bonus records, and the steering time a launched driver has
// left. A reaction that finds nothing to show leaves the record as it came.
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/menu/krMenuFunction.h"

// km/h-like: the chassis speed times 0.36 times 0.75.
class krPlayerSpeed : public krMenuFunction
{
    KR_CLASS(krPlayerSpeed, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krPlayerSpeed>& messages)
    {
        messages.Handle<krMenuText, &krPlayerSpeed::OnText>();
        messages.Handle<krMenuValue, &krPlayerSpeed::GetValue>();
    }
    virtual void OnText(krMenuTextData& record);
    virtual void GetValue(krMenuValueData& record);
};

class krPlayerRPM : public krMenuFunction
{
    KR_CLASS(krPlayerRPM, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krPlayerRPM>& messages)
    {
        messages.Handle<krMenuText, &krPlayerRPM::OnText>();
        messages.Handle<krMenuValue, &krPlayerRPM::GetValue>();
    }
    virtual void OnText(krMenuTextData& record);
    virtual void GetValue(krMenuValueData& record);
};

// The text is the language text of key 80011 plus the gear; gears 1 to 5 red.
class krPlayerGear : public krMenuFunction
{
    KR_CLASS(krPlayerGear, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krPlayerGear>& messages)
    {
        messages.Handle<krMenuColor, &krPlayerGear::OnColor>();
        messages.Handle<krMenuText, &krPlayerGear::OnText>();
        messages.Handle<krMenuValue, &krPlayerGear::GetValue>();
    }
    static constexpr int32_t kGearKeyBase = 80011;

    virtual void OnColor(krMenuColorData& record);
    virtual void OnText(krMenuTextData& record);
    virtual void GetValue(krMenuValueData& record);
};

class krPlayerBoost : public krMenuFunction
{
    KR_CLASS(krPlayerBoost, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krPlayerBoost>& messages)
    {
        messages.Handle<krMenuValue, &krPlayerBoost::GetValue>();
        messages.Handle<krMenuColor, &krPlayerBoost::OnColor>();
    }
    virtual void GetValue(krMenuValueData& record);
    virtual void OnColor(krMenuColorData& record);
};

class krPlayerPowerMove : public krMenuFunction
{
    KR_CLASS(krPlayerPowerMove, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krPlayerPowerMove>& messages)
    {
        messages.Handle<krMenuValue, &krPlayerPowerMove::GetValue>();
        messages.Handle<krMenuColor, &krPlayerPowerMove::OnColor>();
    }
    virtual void GetValue(krMenuValueData& record);
    virtual void OnColor(krMenuColorData& record);
};

// The text formats the steering value with the language text of the item's key.
class krPlayerSteer : public krMenuFunction
{
    KR_CLASS(krPlayerSteer, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krPlayerSteer>& messages)
    {
        messages.Handle<krMenuText, &krPlayerSteer::OnText>();
        messages.Handle<krMenuValue, &krPlayerSteer::GetValue>();
    }
    virtual void OnText(krMenuTextData& record);
    virtual void GetValue(krMenuValueData& record);
};

// The language text of "Key" formats the value of bonus record "MessageID".
class krCarBonusMessage : public krMenuFunction
{
    KR_CLASS(krCarBonusMessage, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krCarBonusMessage>& messages)
    {
        messages.Handle<krMenuText, &krCarBonusMessage::OnText>();
    }
    virtual void OnText(krMenuTextData& record);
};

// The steering time a launched character ("PlayerIndex" of its car) has left.
class krSkarvolSteerFunc : public krMenuFunction
{
    KR_CLASS(krSkarvolSteerFunc, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krSkarvolSteerFunc>& messages)
    {
        messages.Handle<krMenuColor, &krSkarvolSteerFunc::OnColor>();
        messages.Handle<krMenuValue, &krSkarvolSteerFunc::GetValue>();
    }
    virtual void OnColor(krMenuColorData& record);
    virtual void GetValue(krMenuValueData& record);
};

// Answers the text request and leaves the text.
class krSkarvolScoreFunc : public krMenuFunction
{
    KR_CLASS(krSkarvolScoreFunc, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<krSkarvolScoreFunc>& messages)
    {
        messages.Handle<krMenuText, &krSkarvolScoreFunc::OnText>();
    }
    virtual void OnText(krMenuTextData& record);
};
