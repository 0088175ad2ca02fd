#pragma once
// The counter node: counts the firings it receives while enabled and passes a
// firing on, with its instigator, when the count before it satisfies the
// comparison with the target. A reset puts the count back to its start. It
// answers krTriggerText with its progress for the HUD.
#include "game/missions/krTrigger.h"

#include <cstdint>

class krCountTrigger : public krTrigger
{
    KR_CLASS(krCountTrigger, krTrigger)
public:
    enum Operation : int32_t
    {
        kEqual = 0,
        kNotEqual = 1,
        kLess = 2,
        kGreater = 3,
        kLessOrEqual = 4,
        kGreaterOrEqual = 5,
        kDivisible = 6,
    };

    static void DeclareMessages(krMessageDeclarer<krCountTrigger>& messages);

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void OnTriggerReset();
    virtual bool OnTrigger(int32_t instigator);
    virtual void OnTriggerText(krTriggerTextData& request);

    // Whether the operation holds for the count and target; values outside
    // the operations never hold, nor does divisibility by 0.
    static bool Holds(int32_t operation, int32_t count, int32_t target);

    int32_t startCount = 0;
    int32_t target = 0;
    int32_t count = 0;
    int32_t operation = kLess;

private:
    template <class Fields> void ListFields(Fields& fields);
};

// The editor's text of an operation; "==" for any other value.
krString CountOperationText(int32_t operation);
// The operation of a text, any letter case; 0 for any other text.
int32_t ParseCountOperation(const krString& text);
