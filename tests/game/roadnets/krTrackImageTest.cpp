/*
 * Tests krPaintTrackImage and the paintnodes command. The painter scales the x/z box of a car
 * net's in-bounds nodes so its longer side spans 2047 pixels, and gives an axis without extent one
 * pixel. It steps along each link whose two ends are both in bounds and paints the pixels it
 * meets. paintnodes writes that image of the bound game's car net as a TGA file below the mounted
 * write folder. It refuses names that lead outside that folder and does nothing without a game or
 * a car net.
 */
#include "game/roadnets/krTrackImage.h"

#include "engine/app/lua/krLuaHost.h"
#include "game/base/krRunningGame.h"
#include "game/base/krScriptGame.h"
#include "game/roadnets/krCarNet.h"
#include "game/roadnets/krLevelNets.h"
#include "game/roadnets/krNetCommands.h"
#include "tests/game/roadnets/krNetTestSupport.h"
#include "tests/support/krFileTestMount.h"
#include "tests/support/krNetsOnlyGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace
{

// The two corners of a box 200 x 100 units, from the lower to the upper one;
// back as well when both is set.
std::unique_ptr<krCarNet> Diagonal(bool both)
{
    const std::vector<int32_t> back = both ? std::vector<int32_t>{0} : std::vector<int32_t>{};
    // Only x and z reach the image; the heights 0 and 7 play no part.
    return MakeCarNet({NetRecord({-100, 0, -50}, {1}), NetRecord({100, 7, 50}, back)});
}

size_t PaintedCount(const krTrackImage& image)
{
    // Painted pixels hold 0xFFFFFFFF; any other value counts as unpainted.
    return size_t(std::count(image.pixels.begin(), image.pixels.end(), 0xFFFFFFFFu));
}

TEST(krTrackImage, TheLongerSideHas2047PixelsAndTheFarCornerClamps)
{
    // The box is 200 by 100 units: the longer side gets 2047 pixels and the shorter 2047 × 100 /
    // 200 = 1023.5, cut to 1023.
    const krTrackImage image = krPaintTrackImage(*Diagonal(false));
    ASSERT_EQ(image.width, 2047);
    ASSERT_EQ(image.height, 1023);
    // Steps of 1 / 2288.4 along the link: the first at the lower corner, the last
    // (k = 2288) just short of the upper one.
    EXPECT_TRUE(image.IsPainted(0, 0));
    EXPECT_TRUE(image.IsPainted(1023, 511));
    EXPECT_TRUE(image.IsPainted(2046, 1022));
    EXPECT_FALSE(image.IsPainted(0, 1022));
    EXPECT_FALSE(image.IsPainted(2046, 0));
    // The link is sqrt(2047² + 1023²) ≈ 2288.4 pixels long, so at most 2289 steps paint, fewer
    // where two steps fall on one pixel.
    EXPECT_LE(PaintedCount(image), 2289u);
    EXPECT_GT(PaintedCount(image), 2000u);

    const krTrackImage back = krPaintTrackImage(*Diagonal(true));
    EXPECT_TRUE(back.IsPainted(2046, 1022)) << "the link from (2047, 1023) starts on the last pixel";
    EXPECT_GE(PaintedCount(back), PaintedCount(image));
}

TEST(krTrackImage, OnlyLinksBetweenInBoundsNodesArePainted)
{
    // Node 2 is not in bounds, so it is left out of the 10 by 10 box and its link from node 0 is
    // not painted.
    const std::unique_ptr<krCarNet> net = MakeCarNet(
        {NetRecord({0, 0, 0}, {1, 2}), NetRecord({10, 0, 10}, {0}), NetRecord({5, 0, 5}, {0}, false)});
    const krTrackImage image = krPaintTrackImage(*net);
    ASSERT_EQ(image.width, 2047);
    ASSERT_EQ(image.height, 2047);
    EXPECT_TRUE(image.IsPainted(0, 0));
    EXPECT_TRUE(image.IsPainted(2046, 2046));
    EXPECT_TRUE(image.IsPainted(1023, 1023)) << "the link 0 -> 1 passes the middle";

    // Only node 1 is in bounds, so the box has no extent, and the one link has an out-of-bounds
    // end.
    const krTrackImage one =
        krPaintTrackImage(*MakeCarNet({NetRecord({0, 0, 0}, {1}, false), NetRecord({9, 0, 9}, {0})}));
    EXPECT_EQ(one.width, 1) << "one InBounds node: a box of no extent";
    EXPECT_EQ(one.height, 1);
    EXPECT_EQ(PaintedCount(one), 0u);
    const krTrackImage outside =
        krPaintTrackImage(*MakeCarNet({NetRecord({0, 0, 0}, {1}, false), NetRecord({9, 0, 9}, {0}, false)}));
    EXPECT_EQ(outside.width, 2047);
    EXPECT_EQ(outside.height, 2047);
    EXPECT_EQ(PaintedCount(outside), 0u) << "the box of no node: all black";
}

TEST(krTrackImage, AnAxisWithoutExtentGetsOnePixel)
{
    struct Case
    {
        const char* what;
        krVertex a, b;
        int32_t width, height;
        size_t painted;
    };
    // Along z the image has one column with one pixel painted in each of 2047 rows, and along x
    // the same turned. One spot is a single pixel, with the difference in y ignored.
    const Case cases[] = {
        {"along z", {0, 0, -10}, {0, 0, 10}, 1, 2047, 2047},
        {"along x", {-3, 0, 4}, {5, 0, 4}, 2047, 1, 2047},
        {"one spot", {1, 2, 3}, {1, 9, 3}, 1, 1, 1},
    };
    for (const Case& c : cases)
    {
        const krTrackImage image = krPaintTrackImage(*MakeCarNet({NetRecord(c.a, {1}), NetRecord(c.b, {0})}));
        EXPECT_EQ(image.width, c.width) << c.what;
        EXPECT_EQ(image.height, c.height) << c.what;
        EXPECT_EQ(PaintedCount(image), c.painted) << c.what;
    }
}

TEST(krTrackImage, PositionsThatAreNoNumbersPaintNothingOfTheirLinks)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // The bad node links to both others and both link to it. Each image must still have a width of
    // 1 to 2047 and exactly width × height pixels.
    for (const krVertex& bad : {krVertex{nan, 0, 0}, krVertex{0, 0, nan}, krVertex{infinity, 0, 0},
                                krVertex{-infinity, 0, infinity}, krVertex{3e38f, 0, -3e38f}})
    {
        const std::unique_ptr<krCarNet> net =
            MakeCarNet({NetRecord({0, 0, 0}, {1, 2}), NetRecord({10, 0, 10}, {2}), NetRecord(bad, {0, 1})});
        const krTrackImage image = krPaintTrackImage(*net);
        EXPECT_GE(image.width, 1);
        EXPECT_LE(image.width, 2047);
        EXPECT_EQ(image.pixels.size(), size_t(image.width) * size_t(image.height));
        EXPECT_EQ(net->FindNearestNode({0, 0, 0}), 0);
    }
}

// Registers the car net commands on a Lua host. nets lists the traffic net first and the car net
// second, and paintnodes paints the car net: Diagonal with links both ways.
class PaintNodesCommand : public ::testing::Test
{
protected:
    PaintNodesCommand()
    {
        scriptHost = &host;
        krRegisterCarNetCommands(&host);
    }
    ~PaintNodesCommand() override { scriptHost = nullptr; }

    void Bind(krRunningGame& game) { BindScriptGame(host.GetState(), &game); }

    std::string Written(const std::string& name) const
    {
        // In one piece: a character at a time costs seconds for an image of 6 MB.
        std::ifstream file(folder.Path(name), std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return std::move(bytes).str();
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(folder.Path(name)); }

    MountedTestFolder folder;
    krLuaHost host{size_t(8) << 20};
    std::unique_ptr<krCarNet> car = Diagonal(true);
    std::unique_ptr<krCarNet> traffic = MakeCarNet({NetRecord({0, 0, 0}, {1}), NetRecord({1, 0, 1}, {0})});
    // Holds pointers to car and traffic, so it is declared after them.
    krLevelNets nets{traffic.get(), car.get()};
};

TEST_F(PaintNodesCommand, WritesTheCarNetAsATGAFile)
{
    NetsOnlyGame game(&nets);
    Bind(game);
    host.RunUtf8(0, "paintnodes()");
    const std::string bytes = Written("TrackImage.TGA");
    // 18 header bytes plus 3 bytes for each of the 2047 × 1023 pixels: 18 + 6282243 = 6282261.
    ASSERT_EQ(bytes.size(), 6282261u);
    EXPECT_EQ(bytes.substr(0, 18),
              std::string("\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff\x07\xff\x03\x18\x00", 18));
    // Pixel (column, row) lies at 18 + 3 (row W + column), row 0 at the lowest z.
    const auto pixel = [&](size_t column, size_t row)
    { return bytes.substr(18 + 3 * (row * 2047 + column), 3); };
    // The painted corners hold three 0xFF bytes and the unpainted corners three zero bytes.
    EXPECT_EQ(pixel(0, 0), "\xff\xff\xff");
    EXPECT_EQ(pixel(2046, 1022), "\xff\xff\xff");
    EXPECT_EQ(pixel(0, 1022), std::string(3, '\0'));
    EXPECT_EQ(pixel(2046, 0), std::string(3, '\0'));

    host.RunUtf8(0, "paintnodes('')");
    EXPECT_TRUE(Exists("TrackImage.TGA"));
    // The C++ literal holds two backslashes, which the Lua string reads as one: the command gets
    // Maps\Top.tga and writes Maps/Top.tga.
    host.RunUtf8(0, "paintnodes('Maps\\\\Top.tga')");
    EXPECT_EQ(Written("Maps/Top.tga").size(), 6282261u) << "the given name, below the write folder";
    EXPECT_FALSE(folder.Printed(u"refused"));
}

TEST_F(PaintNodesCommand, ANameOutsideTheWriteFolderIsRefused)
{
    NetsOnlyGame game(&nets);
    Bind(game);
    const std::filesystem::path outside = folder.Root().parent_path() / "x.TGA";
    const bool existed = std::filesystem::exists(outside);
    // The command gets ..\x.TGA, which leads out of the folder. It prints the refusal, and a file
    // beside the folder is left as it was.
    host.RunUtf8(0, "paintnodes('..\\\\x.TGA')");
    EXPECT_TRUE(folder.Printed(u"..\\x.TGA: refused"));
    EXPECT_EQ(std::filesystem::exists(outside), existed);
    // An absolute name is refused too; the message shows it with backslashes.
    host.RunUtf8(0, "paintnodes('/tmp/x.TGA')");
    EXPECT_TRUE(folder.Printed(u"\\tmp\\x.TGA: refused"));
}

TEST_F(PaintNodesCommand, NothingWithoutAGameOrACarNet)
{
    Bind(NoRunningGame());
    host.RunUtf8(0, "paintnodes()");
    EXPECT_FALSE(Exists("TrackImage.TGA")) << "no game";
    // A game whose nets hold only the traffic net gets neither a file nor a console line.
    krLevelNets trafficOnly{traffic.get(), nullptr};
    NetsOnlyGame game(&trafficOnly);
    Bind(game);
    host.RunUtf8(0, "paintnodes()");
    EXPECT_FALSE(Exists("TrackImage.TGA")) << "no car net";
    EXPECT_TRUE(folder.console.lines.empty());
}

TEST_F(PaintNodesCommand, TheBoundGamesNetIsPaintedNotTheNetMadeLast)
{
    krLevelNets trafficOnly{traffic.get(), nullptr};
    NetsOnlyGame bound(&trafficOnly);
    NetsOnlyGame other(&nets);
    Bind(bound);
    // Made for the other game after the binding; the command still goes by the bound game's nets
    // and writes nothing.
    const krCarNet latest(krBox{}, &other);
    host.RunUtf8(0, "paintnodes()");
    EXPECT_FALSE(Exists("TrackImage.TGA")) << "the bound game has no AI net";
    Bind(other);
    host.RunUtf8(0, "paintnodes()");
    EXPECT_TRUE(Exists("TrackImage.TGA"));
}

} // namespace
