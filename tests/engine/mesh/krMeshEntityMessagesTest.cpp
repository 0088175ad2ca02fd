/*
 * Checks the mesh entity messages. The orientation record must be 80 bytes, and the owner
 * variable's id must equal the string hash of "OwnerID". Sending a message reaches the handlers a
 * receiver declares in DeclareMessages. The send returns 1 when a handler ran and 0 when the
 * receiver has none for that message.
 */
#include "engine/mesh/krMeshEntityMessages.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Keeps the value of the one variable it owns.
class OwnerProbe : public krMessageReceiver
{
    KR_CLASS(OwnerProbe, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<OwnerProbe>& messages)
    {
        messages.Handle<krUpdateEffectVar, &OwnerProbe::OnEffectVar>();
    }
    void OnEffectVar(const krUpdateEffectVarData& data)
    {
        // Ids other than the owner's are ignored, so "Speed" leaves "unset".
        if (data.variableId == EffectVarOwnerId()) owner = data.value;
    }
    std::u16string owner = u"unset";
};

TEST(krMeshEntityMessages, RecordsAndTheOwnerVariable)
{
    static_assert(sizeof(krUpdateOrientationData) == 80);
    EXPECT_EQ(uint32_t(EffectVarOwnerId()), HashStringW(u"OwnerID"));
    EXPECT_EQ(uint32_t(EffectVarOwnerId()), 0xF2C53A06u);
    EXPECT_NE(krUpdateOrientation::ClassId, krUpdateEffectVar::ClassId);

    OwnerProbe probe;
    std::u16string text = u"42";
    krUpdateEffectVarData other{int32_t(HashStringW(u"Speed")), text.c_str()};
    EXPECT_EQ(krSendMessage<krUpdateEffectVar>(probe, other), 1);
    EXPECT_EQ(probe.owner, u"unset");
    krUpdateEffectVarData owner{EffectVarOwnerId(), text.c_str()};
    krSendMessage<krUpdateEffectVar>(probe, owner);
    // The handler copied the text into its own string, so changing the source afterwards leaves
    // "42".
    text = u"changed afterwards";
    EXPECT_EQ(probe.owner, u"42");
    krUpdateOrientationData orientation;
    // OwnerProbe declares no handler for orientation, so the send returns 0.
    EXPECT_EQ(krSendMessage<krUpdateOrientation>(probe, orientation), 0);
}

} // namespace
