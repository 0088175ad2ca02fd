/*
 * Checks how the engine connects to the physics library. Library messages become one level-1
 * console line, wrapped in ^1 and ^7 and flushed at once. Quaternions are reordered between the
 * library's w-first layout and the engine's x, y, z, w. Rotation matrices are made orthonormal, or
 * refused when their rows cannot span three axes.
 */
#include "engine/physics/library/krPhysicsLibrary.h"
#include "engine/core/console/krConsoleHub.h"
#include "tests/engine/physics/krPhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(PhysicsLibrary, ItsMessagesReachTheConsoleAtLevelOne)
{
    EnsurePhysicsLibrary();
    // The library has to be built with the precision that matches dReal's size: 8 bytes means
    // double, anything else single.
    EXPECT_TRUE(dCheckConfiguration(sizeof(dReal) == 8 ? "ODE_double_precision" : "ODE_single_precision"));
    ConsoleLevels console;
    // The message number and the printf-style arguments both appear in the line, so this call
    // gives "message 7: warning about joint 3".
    dMessage(7, "warning about %s %d", "joint", 3);
    EXPECT_EQ(console.TakeLevelOneLines(),
              (std::vector<std::u16string>{u"^1Physics library message 7: warning about joint 3^7"}));
    EXPECT_FALSE(console.PrintedAtLevelZero());
}

// Marks each flush among the lines it kept.
class FlushMarkingSink : public krConsoleSink
{
public:
    ~FlushMarkingSink() override
    {
        // The destructor unregisters the sink only if a hub still owns it, so a test that stops
        // early leaves no pointer to a destroyed sink in the global hub.
        if (krConsoleHub* hub = GetOwnerHub()) hub->RemoveSink(this);
    }
    void Output(const krString& text) override { entries.emplace_back(text.View()); }
    void Flush() override { entries.emplace_back(u"(flushed)"); }
    std::vector<std::u16string> entries;
};

TEST(PhysicsLibrary, ItsLinesAreWrittenOutAtOnce)
{
    // After an error the library ends the program: a console that writes its
    // lines later would lose the one that says why.
    EnsurePhysicsLibrary();
    FlushMarkingSink sink;
    krConsoleHub::Global()->AddSink(&sink);
    sink.SetLevel(1);
    // The expected entries require the flush to come right after the single line, not later.
    dMessage(3, "a warning");
    EXPECT_EQ(sink.entries,
              (std::vector<std::u16string>{u"^1Physics library message 3: a warning^7", u"(flushed)"}));
    krConsoleHub::Global()->RemoveSink(&sink);
    krConsoleHub::Global()->RecomputeLevel();
}

TEST(PhysicsLibrary, QuaternionsAreReorderedBothWays)
{
    dQuaternion library;
    // The engine's order {x, y, z, w} = {1, 2, 3, 4} becomes {4, 1, 2, 3} in the library, so w is
    // at index 0 and z at index 3.
    QuaternionToLibrary({1, 2, 3, 4}, library);
    EXPECT_EQ(library[0], 4);
    EXPECT_EQ(library[1], 1);
    EXPECT_EQ(library[3], 3);
    const krQuaternion back = QuaternionFromLibrary(library);
    EXPECT_EQ(back.x, 1.0f);
    EXPECT_EQ(back.w, 4.0f);
}

TEST(PhysicsLibrary, RotationsAreMadeOrthonormalOrRefused)
{
    // A dMatrix3 holds three rows of four, with the fourth column as padding, here set to 9. Row
    // 0, (2,0,0), is normalised to (1,0,0). Row 1, (1,3,0), loses its part along row 0 and becomes
    // (0,3,0), then (0,1,0). Row 2 starts at zero yet comes out as (0,0,1), so it is rebuilt from
    // the first two rows. The padding ends as 0.
    dMatrix3 skewed = {2, 0, 0, 9, 1, 3, 0, 9, 0, 0, 0, 9};
    ASSERT_TRUE(OrthonormaliseRotation(skewed));
    const dReal expected[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_DOUBLE_EQ(skewed[i], expected[i]) << i;

    dMatrix3 zero = {};
    EXPECT_FALSE(OrthonormaliseRotation(zero));
    // Rows (1,0,0) and (2,0,0) are parallel, so no second axis can be built from them; the matrix
    // is refused just like the all-zero one.
    dMatrix3 parallel = {1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 1, 0};
    EXPECT_FALSE(OrthonormaliseRotation(parallel));
}

} // namespace
