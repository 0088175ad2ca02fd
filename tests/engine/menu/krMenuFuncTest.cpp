#include "engine/menu/krMenuFunc.h"
#include "engine/core/base/krClassId.h"
#include "engine/menu/krGameMenuItem.h"

#include <gtest/gtest.h>

namespace
{

class krLuaFunc : public krMessageReceiver
{
    KR_CLASS(krLuaFunc, krMessageReceiver)
};

// Every key a test registered goes again.
struct MenuFuncRegistryRig
{
    ~MenuFuncRegistryRig()
    {
        for (const char16_t* name : {u"krLuaFunc", u"krAspectRatio", u"ForwardKey[0]"})
            UnregisterMenuFuncByName(krString(name));
    }
};

TEST(krMenuFuncRegistry, TheFirstObjectOfAClassStaysAndOnlyItsOwnRemovalTakesIt)
{
    MenuFuncRegistryRig rig;
    krLuaFunc first;
    krLuaFunc second;
    RegisterMenuFunc(&first);
    RegisterMenuFunc(&second);
    EXPECT_EQ(FindMenuFunc(905557765u), &first);
    EXPECT_EQ(FindMenuFuncByName(krString(u"krLuaFunc")), &first);
    // The second never got the key, so its removal leaves the first.
    UnregisterMenuFunc(&second);
    EXPECT_EQ(FindMenuFunc(krLuaFunc::ClassId), &first);
    UnregisterMenuFunc(&first);
    EXPECT_EQ(FindMenuFunc(krLuaFunc::ClassId), nullptr);
    UnregisterMenuFunc(&first);
    UnregisterMenuFunc(nullptr);
}

TEST(krMenuFuncRegistry, AliasesShareTheKeySpaceOfClassNames)
{
    MenuFuncRegistryRig rig;
    krLuaFunc option;
    krLuaFunc key;
    RegisterMenuFuncAs(&option, krString(u"krAspectRatio"));
    RegisterMenuFuncAs(&key, krString(u"ForwardKey[0]"));
    EXPECT_EQ(FindMenuFuncByName(krString(u"krAspectRatio")), &option);
    // What a menu file's "Func" naming the alias gives.
    EXPECT_EQ(FindMenuFunc(uint32_t(ComputeClassId("krAspectRatio"))), &option);
    EXPECT_EQ(FindMenuFunc(1371985026u), &key);
    EXPECT_EQ(FindMenuFunc(krLuaFunc::ClassId), nullptr);

    // An alias with the hash of a registered class leaves the class's object.
    krLuaFunc byClass;
    RegisterMenuFunc(&byClass);
    RegisterMenuFuncAs(&option, krString(u"krLuaFunc"));
    EXPECT_EQ(FindMenuFunc(krLuaFunc::ClassId), &byClass);
    UnregisterMenuFuncByName(krString(u"krAspectRatio"));
    EXPECT_EQ(FindMenuFuncByName(krString(u"krAspectRatio")), nullptr);
    UnregisterMenuFuncByName(krString(u"krAspectRatio"));
}

// A link keeps what it found only while the registry stays as it was.
TEST(krMenuFuncRegistry, ALinkFindsWhatIsRegisteredUnderItsKeyNow)
{
    MenuFuncRegistryRig rig;
    krMenuFuncEntry link{nullptr, 0, {}};
    EXPECT_EQ(link.Resolve(), nullptr);
    krLuaFunc first;
    RegisterMenuFunc(&first);
    EXPECT_EQ(link.Resolve(), nullptr);
    link.classId = uint32_t(krLuaFunc::ClassId);
    EXPECT_EQ(link.Resolve(), &first) << "a key read after the last lookup";
    EXPECT_EQ(link.Resolve(), &first);
    UnregisterMenuFunc(&first);
    EXPECT_EQ(link.Resolve(), nullptr);
    krLuaFunc second;
    RegisterMenuFuncAs(&second, krString(u"krLuaFunc"));
    EXPECT_EQ(link.Resolve(), &second);
    UnregisterMenuFuncByName(krString(u"krLuaFunc"));
    EXPECT_EQ(link.Resolve(), nullptr);
    const krMenuFuncEntry attached{&first, 0, {}};
    EXPECT_EQ(attached.Resolve(), &first) << "an attached function needs no lookup";
}

} // namespace
