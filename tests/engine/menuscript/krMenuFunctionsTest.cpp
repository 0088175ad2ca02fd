/*
 * Checks the menu-function registry against fixed expectations: the class ids computed from class
 * names and the ids the classes carry, the order prototypes are built in and which names find one,
 * and each class's message map in registration order. Two small classes defined here show that a
 * derived reaction answers through the base's registration, and that the first of two handlers for
 * one message wins. The remaining tests drive script functions through a MenuScriptRig: the
 * language lookup under its three names, the sliding and fade reference tables found by name in
 * any case, and the list updater's pending selection steps. Tests that use the program-wide
 * reference or selection tables clear them first, because those tables outlive any one test.
 */
#include "engine/menuscript/krMenuFunctions.h"

#include "engine/menu/krActivationFuncs.h"
#include "engine/menu/krCursorPos.h"
#include "engine/menu/krDialogFunc.h"
#include "engine/menu/krFadeReferences.h"
#include "engine/menu/krListUpdaterSelections.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krRandomText.h"
#include "engine/menu/krSlidingReferences.h"
#include "engine/menu/krTextField.h"
#include "engine/menu/krWebLink.h"
#include "engine/menuscript/krLuaFunc.h"
#include "engine/menuscript/krRunCommandFunc.h"
#include "engine/runtime/krEngine.h"
#include "tests/engine/menuscript/krMenuScriptRig.h"
#include "tests/support/krLanguageTestFile.h"

#include <gtest/gtest.h>

#include <span>
#include <string_view>
#include <vector>

namespace menufunctionstest
{

// The class names of the engine's menu functions with the ids the class-id
// rule gives them, worked out apart from the code.
struct NamedId
{
    std::string_view name;
    int32_t id;
};
// Holds 26 entries, and the prototype test walks every one of them. That way the names that have
// no prototype are checked to find nothing.
constexpr NamedId kNamedIds[] = {
    {"krLuaFunc", 905557765},         {"krRunCommandFunc", 500096224},    {"krPushLinkFunc", 80751426},
    {"krTextChanged", 62953709},      {"krTextField", 1471725896},        {"krPopLinkFunc", 358227734},
    {"krStackSwapFunc", 1640028258},  {"krSelectPopLinkFunc", 773541280}, {"krClearStackFunc", 1560127586},
    {"krDialogFunc", 1427536647},     {"krLoadScriptFunc", 1944800519},   {"krCursorPos", 1262015860},
    {"krTextKey", 1389588809},        {"krTextHelper", 620323066},        {"krWebLink", 1808310915},
    {"krActivateFunc", 263348265},    {"krDeactivateFunc", 801730111},    {"krListUpdater", 419629381},
    {"krVarListUpdater", 1679889106}, {"krAutoClick", 804648330},         {"krSlidingFunc", 284741273},
    {"krFadeFunc", 1728751218},       {"krRandomText", 197253592},        {"krPanelClick", 527490893},
    {"krScalingFunc", 1402438397},    {"krRotatingFunc", 952766947},
};

// The first loop checks the rule on each name. The table below checks eleven ClassId constants
// against the same numbers, so a class whose constant drifts from its name fails here.
TEST(MenuFunctionNames, EachNameHasTheIdOfTheClassIdRuleAndTheClassesCarryIt)
{
    for (const NamedId& named : kNamedIds)
        EXPECT_EQ(ComputeClassId(named.name), named.id) << named.name;
    const std::pair<int32_t, int32_t> classes[] = {
        {krLuaFunc::ClassId, 905557765},        {krRunCommandFunc::ClassId, 500096224},
        {krDialogFunc::ClassId, 1427536647},    {krActivateFunc::ClassId, 263348265},
        {krDeactivateFunc::ClassId, 801730111}, {krTextChanged::ClassId, 62953709},
        {krTextField::ClassId, 1471725896},     {krLoadScriptFunc::ClassId, 1944800519},
        {krTextHelper::ClassId, 620323066},     {krVarListUpdater::ClassId, 1679889106},
        {krRotatingFunc::ClassId, 952766947},
    };
    for (const auto& [classId, expected] : classes)
        EXPECT_EQ(classId, expected);
}

// Each test gets a fresh rig. Its constructor points the program's script host at the rig's own
// host and registers the menu functions on it.
class MenuFunctionsTest : public ::testing::Test
{
protected:
    MenuScriptRig rig;
};

// Made in the fixed order; a class not built yet, or one with a name only,
// has no prototype, so links naming it find nothing.
TEST_F(MenuFunctionsTest, PrototypesAreMadeInTheirOrderAndFoundByTheirClassNames)
{
    constexpr std::string_view kOrder[] = {
        "krPushLinkFunc", "krPopLinkFunc",       "krDialogFunc",     "krCursorPos",     "krTextKey",
        "krWebLink",      "krActivateFunc",      "krDeactivateFunc", "krListUpdater",   "krSlidingFunc",
        "krFadeFunc",     "krSelectPopLinkFunc", "krClearStackFunc", "krStackSwapFunc", "krRunCommandFunc",
        "krLuaFunc",      "krRandomText",        "krScalingFunc",    "krAutoClick",     "krPanelClick",
    };
    // With four iterators, std::equal also fails when the lengths differ, so an entry added to or
    // dropped from kMenuFunctionPrototypeOrder fails too.
    EXPECT_TRUE(std::equal(std::begin(kOrder), std::end(kOrder), kMenuFunctionPrototypeOrder.begin(),
                           kMenuFunctionPrototypeOrder.end()));
    // These are the same 20 names as kOrder in another order. The six named classes missing here
    // (for example krTextField and krRotatingFunc) must have no prototype.
    constexpr std::string_view kBuilt[] = {
        "krPushLinkFunc",      "krPopLinkFunc",    "krDialogFunc",    "krActivateFunc",   "krDeactivateFunc",
        "krSelectPopLinkFunc", "krClearStackFunc", "krStackSwapFunc", "krRunCommandFunc", "krLuaFunc",
        "krAutoClick",         "krPanelClick",     "krTextKey",       "krScalingFunc",    "krSlidingFunc",
        "krFadeFunc",          "krListUpdater",    "krCursorPos",     "krWebLink",        "krRandomText"};
    for (const NamedId& named : kNamedIds)
    {
        const krMessageReceiver* found = FindMenuFunc(uint32_t(named.id));
        const bool built = std::find(std::begin(kBuilt), std::end(kBuilt), named.name) != std::end(kBuilt);
        // Presence must match membership in kBuilt both ways: a built class that is missing fails,
        // and so does an unbuilt class that is found. ASSERT stops at the first mismatch.
        ASSERT_EQ(found != nullptr, built) << named.name;
        if (found)
        {
            // The prototype found under an id must report the very name that id was computed from.
            EXPECT_EQ(found->GetClassName().ToUtf8(), named.name);
        }
    }
    // The pointer is taken after the rig's own registration, then RegisterMenuFunctions runs a
    // second time on the same host; the lookup must still give the same object.
    const krMessageReceiver* lua = FindMenuFuncByName(krString(u"krLuaFunc"));
    RegisterMenuFunctions(rig.host);
    EXPECT_EQ(FindMenuFuncByName(krString(u"krLuaFunc")), lua) << "one object serves every menu";
}

// Each class's messages in the order it registers them.
TEST_F(MenuFunctionsTest, MessageMapsKeepTheirRegistrationOrder)
{
    const struct
    {
        const krMessageMap& map;
        std::vector<int32_t> order;
    } classes[] = {
        {krDialogFunc::MessageMap(), {krMenuActivate::ClassId, krMenuDeactivate::ClassId}},
        {krActivateFunc::MessageMap(), {krMenuClicked::ClassId}},
        {krDeactivateFunc::MessageMap(), {krMenuClicked::ClassId}},
        {krCursorPos::MessageMap(), {krMenuPos::ClassId, krMenuText::ClassId}},
        {krWebLink::MessageMap(), {krMenuClicked::ClassId}},
        {krRandomText::MessageMap(),
         {krMenuActivate::ClassId, krMenuDeactivate::ClassId, krMenuClicked::ClassId, krMenuText::ClassId}},
        {krRunCommandFunc::MessageMap(),
         {krMenuActivate::ClassId, krMenuDeactivate::ClassId, krMenuClicked::ClassId}},
        {krLuaFunc::MessageMap(),
         {krMenuClicked::ClassId, krMenuActivate::ClassId, krMenuDeactivate::ClassId, krMenuEnabled::ClassId,
          krMenuPos::ClassId, krMenuItemInitSelection::ClassId, krMenuItemUpdateItems::ClassId,
          krMenuItemSelectionChanged::ClassId, krMenuValue::ClassId, krMenuItemValueChanged::ClassId,
          krMenuColor::ClassId, krMenuText::ClassId, krMenuImage::ClassId, krGameMenuUpdate::ClassId}},
    };
    for (const auto& c : classes)
    {
        // OwnIds gives only the ids the class registered itself. Comparing whole vectors checks
        // both the set of ids and their order.
        const std::span<const int32_t> own = c.map.OwnIds();
        EXPECT_EQ(std::vector<int32_t>(own.begin(), own.end()), c.order);
        // An entry count equal to the own count means the map holds no entries inherited from a
        // base class.
        EXPECT_EQ(c.map.EntryCount(), int32_t(c.order.size())) << "nothing taken from a base";
    }
}

// The base's registration calls the reaction through the class, so a derived
// class's own reaction answers.
class OwnValueFunc : public krLuaFunc
{
    KR_CLASS(OwnValueFunc, krLuaFunc)
public:
    // Overrides the reaction that krLuaFunc registers for krMenuValue. A value of 7 shows that
    // this override, not the base's, ran.
    void GetValue(krMenuValueData& record) override { record.value = 7.0f; }
};

// A message declared twice: the first handler keeps answering.
class TwiceFunc : public krMenuFunction
{
    KR_CLASS(TwiceFunc, krMenuFunction)
public:
    // Registers two handlers for krMenuValue in turn; the test expects First to answer every time.
    static void DeclareMessages(krMessageDeclarer<TwiceFunc>& messages)
    {
        messages.Handle<krMenuValue, &TwiceFunc::First>();
        messages.Handle<krMenuValue, &TwiceFunc::Second>();
    }
    void First(krMenuValueData& record) { record.value = 1.0f; }
    void Second(krMenuValueData& record) { record.value = 2.0f; }
};

TEST_F(MenuFunctionsTest, ReactionsAreReachedThroughTheClassAndTheFirstRegistrationAnswers)
{
    OwnValueFunc own;
    krMenuValueData asked;
    // The expected return of 1, together with the value 7, shows the message reached GetValue
    // through krLuaFunc's map.
    EXPECT_EQ(krSendMessage<krMenuValue>(own, asked), 1);
    EXPECT_EQ(asked.value, 7.0f);
    // Deriving from krLuaFunc does not make the class a kind of krDialogFunc.
    EXPECT_FALSE(own.IsKindOf(krDialogFunc::ClassId));

    TwiceFunc twice;
    // The message is sent twice so that a map that switched handlers on later sends would also be
    // caught.
    for (int i = 0; i < 2; ++i)
    {
        krMenuValueData record;
        krSendMessage<krMenuValue>(twice, record);
        EXPECT_EQ(record.value, 1.0f);
    }
}

TEST_F(MenuFunctionsTest, TheLanguageTextFunctionHasThreeNames)
{
    // The table lasts as long as `language` does. Keys are text, so Translate(12) looks up the key
    // "12".
    LanguageTestFile language({{u"RaceOver", u"Race over"}, {u"12", u"twelve"}});
    EXPECT_EQ(rig.Text("translate('RaceOver')"), "Race over");
    // getlanguagestring with lower-case 'raceover' still finds RaceOver, so lookup ignores case.
    // The two results are joined with no space.
    EXPECT_EQ(rig.Text("getlanguagestring('raceover') .. Translate(12)"), "Race overtwelve");
    // A missing key returns the key itself, and across the two misses the console line is expected
    // only once.
    EXPECT_EQ(rig.Text("translate('Missing') .. Translate('Missing')"), "MissingMissing");
    EXPECT_EQ(rig.console.Count(u"Requested key Missing is not in language"), 1);
    // A table argument and a missing argument are both expected to raise Lua's bad-argument error
    // naming 'translate'; the error is counted from the console.
    rig.Run("translate({})");
    rig.Run("translate()");
    EXPECT_EQ(rig.console.Count(u"bad argument #1 to 'translate'"), 2);
}

TEST_F(MenuFunctionsTest, ScriptsSetAndClearTheReferencesByNameInAnyCase)
{
    // Both tables are program-wide, so they are emptied before the test starts.
    SlidingReferences().Clear(krString());
    FadeReferences().Clear(krString());
    // The numeric name 42 is stored under its text, "42".
    rig.Run("slidingfunc_setindex('Needle', 3) slidingfunc_setindex(42, 1) fadefunc_setindex('Glow', 2)");
    krSlidingReference* needle = SlidingReferences().Find(krString(u"needle"));
    ASSERT_NE(needle, nullptr);
    // x is set by hand so the next call can show that setindex on an existing name, in another
    // case, keeps x. It adds no record and takes the new index.
    needle->x = 5.0f;
    rig.Run("slidingfunc_setindex('NEEDLE', 5)");
    EXPECT_EQ(SlidingReferences().Records().size(), 2u);
    EXPECT_EQ(std::make_tuple(needle->x, needle->y, needle->index, needle->valid, needle->smoothTime),
              std::make_tuple(5.0f, 0.0f, 5, false, 0.0f));
    ASSERT_NE(SlidingReferences().Find(krString(u"42")), nullptr) << "a number names by its text";
    const krFadeReference* glow = FadeReferences().Find(krString(u"glow"));
    ASSERT_NE(glow, nullptr);
    // A new fade reference starts white at full alpha, with the given index and not valid.
    EXPECT_EQ(
        std::make_tuple(glow->color.r, glow->color.g, glow->color.b, glow->color.a, glow->index, glow->valid),
        std::make_tuple(1.0f, 1.0f, 1.0f, 1.0f, 2, false));

    // Clearing a name that was never set leaves the fade table as it is. The index 2^40 is past 32
    // bits and is held at INT32_MAX.
    rig.Run("fadefunc_clearreference('Other') slidingfunc_setindex('Big', 2^40)");
    EXPECT_EQ(SlidingReferences().Find(krString(u"Big"))->index, INT32_MAX);
    // An empty name clears every sliding reference but leaves the separate fade table alone.
    rig.Run("slidingfunc_clearreference('')");
    EXPECT_TRUE(SlidingReferences().Records().empty());
    EXPECT_EQ(FadeReferences().Records().size(), 1u) << "the fade references stay";
    rig.Run("fadefunc_clearreference('GLOW')");
    EXPECT_TRUE(FadeReferences().Records().empty());

    // A missing index and a table used as a name are both argument errors, and neither adds a
    // record.
    rig.Run("slidingfunc_setindex('NoIndex')");
    rig.Run("fadefunc_setindex({}, 1)");
    EXPECT_EQ(rig.console.Count(u"bad argument"), 2);
    EXPECT_TRUE(SlidingReferences().Records().empty() && FadeReferences().Records().empty());
}

TEST_F(MenuFunctionsTest, AListSelectionIsAStepFromTheSelectionLastSeenStampedWithTheFrame)
{
    // The selection map is program-wide. It is cleared before and after the test so that no record
    // leaks between tests.
    ListUpdaterSelections().clear();
    rig.Run("listupdater_setselection('Cars', 4)");
    // The record is looked up as 'CARS' after being set as 'Cars', so keys match in any case; if
    // they did not, operator[] would add an empty record.
    krListUpdaterSelection& cars = ListUpdaterSelections()[krString(u"CARS")];
    // The step is held as pending and stamped with the current frame, while selection and count
    // stay at 0.
    EXPECT_EQ(std::make_tuple(cars.pendingStep, cars.frameStamp, cars.selection, cars.count),
              std::make_tuple(4, krEngine::Global().GetFrameCounter(), 0, 0));
    cars.selection = 3;
    // A selection set by hand does not stop a new step. A step of -2^40 is held at INT32_MIN.
    rig.Run("listupdater_setselection('cars', -2^40)");
    EXPECT_EQ(cars.pendingStep, INT32_MIN) << "held within the 32-bit range";
    rig.Run("listupdater_setselection('cars')");
    EXPECT_EQ(rig.console.Count(u"bad argument #2 to 'listupdater_setselection'"), 1);
    ListUpdaterSelections().clear();
}

} // namespace menufunctionstest
