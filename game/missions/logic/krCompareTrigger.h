#pragma once
// A branch of the mission graph: fired (while enabled, and only outside a
// multiplayer game) it compares what its target links stand for (or, when they
// stand for nothing, what the firing node stands for) with what its subject
// links stand for, and fires its normal links with its own id when the
// operation holds, else its alternate links.
#include "game/missions/krTrigger.h"

#include <cstdint>
#include <vector>

class krCompareTrigger : public krTrigger
{
    KR_CLASS(krCompareTrigger, krTrigger)
public:
    enum Operation : int32_t
    {
        kShareAny = 0,  // "=="
        kShareNone = 1, // "!="
    };

    static void DeclareMessages(krMessageDeclarer<krCompareTrigger>& messages);

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    // Nothing: the node keeps no state between firings.
    virtual void OnTriggerReset() {}
    virtual void OnTriggerMessage(int32_t instigator);

    // Whether the sets share an id, as the operation asks; an operation other
    // than 1 compares as 0.
    static bool Holds(int32_t operation, const std::vector<int32_t>& first,
                      const std::vector<int32_t>& second);

    int32_t operation = kShareAny;
    std::vector<int32_t> targetLinks;
    std::vector<int32_t> subjectLinks;
    std::vector<int32_t> alternateLinks;

private:
    template <class Fields> void ListFields(Fields& fields);

    // The targets of every entity of the list, in order.
    std::vector<int32_t> TargetsOf(const std::vector<int32_t>& ids) const;
};

// The editor's text of an operation: "!=" for 1, "==" for any other value.
krString CompareOperationText(int32_t operation);
// 1 for "!=" (any letter case), 0 for any other text.
int32_t ParseCompareOperation(const krString& text);
