/*
 * Checks that krAnimation reads files from the skeleton writer or written by hand, in both the
 * matrix and the quaternion key layout. It also checks finding tracks, finding the file beside a
 * mesh, the default for a missing file, the refusal of malformed files, and sampling between keys.
 * Files read from memory are named Test.KRM, so each refusal logs a line naming it, which
 * ConsoleCapture counts.
 */
#include "engine/mesh/krAnimation.h"
#include "tests/engine/mesh/MeshTestSupport.h"
#include "tests/support/krFileTestMount.h"
#include "tools/skeleton/SkeletonWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using skeleton::AnimationLayout;
using skeleton::Frame;
using skeleton::Key;

// Equal z and w: a quarter turn about z, the rotation of every odd frame in OneTrack.
const krQuaternion kQuarterZ{0.0f, 0.0f, kHalf, kHalf};

// One track "Pelvis" whose key in frame i sits at (i, 2i, 0); the given durations.
AnimationLayout OneTrack(bool matrixLayout, std::vector<float> durations)
{
    AnimationLayout layout;
    layout.matrixLayout = matrixLayout;
    // Only the quaternion layout reports this stored length (9 below); the matrix layout's length
    // is the sum of the durations.
    layout.length = 9.0f;
    layout.tracks = {"Pelvis"};
    for (size_t i = 0; i < durations.size(); ++i)
    {
        Frame frame;
        frame.duration = durations[i];
        // Even frames hold the identity and odd ones kQuarterZ, so frame 0 blends from one to the
        // other.
        const krQuaternion turn = i % 2 ? kQuarterZ : krQuaternion::Identity;
        frame.keys.push_back({{float(i), float(2 * i), 0.0f, 0.0f}, turn});
        layout.frames.push_back(frame);
    }
    return layout;
}

krAnimation ReadAnimation(const std::vector<uint8_t>& bytes)
{
    krMemoryReadStream stream = StreamOf(bytes);
    // The name only shows up in the reader's error line.
    return krAnimation(stream, krString(u"Test.KRM"));
}

void ExpectQuaternionNear(const krQuaternion& q, const krQuaternion& e, float tolerance = 1e-5f)
{
    EXPECT_NEAR(q.x, e.x, tolerance);
    EXPECT_NEAR(q.y, e.y, tolerance);
    EXPECT_NEAR(q.z, e.z, tolerance);
    EXPECT_NEAR(q.w, e.w, tolerance);
}

TEST(krAnimationFile, MatrixLayoutSumsDurationsAndTransposesKeys)
{
    const krAnimation animation =
        ReadAnimation(skeleton::WriteAnimation(OneTrack(true, {0.5f, 0.25f, 2.0f})));
    // The length is the durations' sum, 0.5 + 0.25 + 2 = 2.75; with true it leaves out the last
    // frame, 0.5 + 0.25 = 0.75.
    EXPECT_EQ(animation.GetLength(false), 2.75f);
    EXPECT_EQ(animation.GetLength(true), 0.75f);
    ASSERT_EQ(animation.GetFrameCount(), 3);
    const krAnimationKey& first = animation.GetData().frames[0].keys.at(0);
    EXPECT_EQ(first.position.x, 0.0f);
    // An identity rotation with a translation row: rotation (0, 0, 0, 1) up to FromMatrix's rounding.
    ExpectQuaternionNear(first.rotation, krQuaternion::Identity);
    const krAnimationKey& second = animation.GetData().frames[1].keys.at(0);
    EXPECT_EQ(second.position.x, 1.0f);
    EXPECT_EQ(second.position.y, 2.0f);
    EXPECT_EQ(second.position.w, 0.0f);
    ExpectQuaternionNear(second.rotation, kQuarterZ);
}

TEST(krAnimationFile, StoredRowsOfAQuarterTurnAboutZ)
{
    // A key written as the file holds it: the rotation's rows (0, 1, 0, 0),
    // (-1, 0, 0, 0), (0, 0, 1, 0), then the position row (1, 2, 3, 1).
    krMemoryWriteStream out;
    out.Write("KR2", 3);
    out.WriteInt32(1048576);
    // One track named Pelvis, then one frame of duration 1 followed by the key's sixteen floats.
    out.WriteInt32(1);
    out.WriteString(krString(u"Pelvis"));
    out.WriteInt32(1);
    out.WriteFloat(1.0f);
    for (const float v : {0.f, 1.f, 0.f, 0.f, -1.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 1.f, 2.f, 3.f, 1.f})
        out.WriteFloat(v);
    const krAnimation animation = ReadAnimation(out.GetBytes());
    const krAnimationKey& key = animation.GetData().frames.at(0).keys.at(0);
    EXPECT_EQ(key.position.x, 1.0f);
    EXPECT_EQ(key.position.z, 3.0f);
    // The reader stores w as 0 though the row holds 1, and reads the rows transposed to get the
    // quarter turn.
    EXPECT_EQ(key.position.w, 0.0f);
    ExpectQuaternionNear(key.rotation, kQuarterZ);
}

TEST(krAnimationFile, QuaternionLayoutKeepsItsLengthAndKeys)
{
    AnimationLayout layout = OneTrack(false, {0.5f, 0.25f, 2.0f});
    layout.tracks.push_back("Spine");
    for (Frame& frame : layout.frames)
        frame.keys.push_back({{7, 8, 9, 0}, {0, 1, 0, 0}});
    const krAnimation animation = ReadAnimation(skeleton::WriteAnimation(layout));
    // The quaternion layout keeps the stored 9 where the matrix layout sums durations; the length
    // with true is still 0.75.
    EXPECT_EQ(animation.GetLength(false), 9.0f);
    EXPECT_EQ(animation.GetLength(true), 0.75f);
    // Track lookup ignores case.
    EXPECT_EQ(animation.FindTrack(krString(u"spine")), 1);
    const krAnimationKey& key = animation.GetData().frames.at(2).keys.at(1);
    EXPECT_EQ(key.position.z, 9.0f);
    EXPECT_EQ(key.rotation.y, 1.0f);
}

TEST(krAnimationFile, FindTrackIgnoresCaseAndTakesTheFirst)
{
    AnimationLayout layout = OneTrack(true, {1.0f});
    layout.tracks = {"Spine", "Pelvis", "Pelvis"};
    // One key per track in the single frame.
    layout.frames[0].keys.resize(3);
    const krAnimation animation = ReadAnimation(skeleton::WriteAnimation(layout));
    // Two tracks are named Pelvis and the first, index 1, wins; an unknown name gives -1.
    EXPECT_EQ(animation.FindTrack(krString(u"pelvis")), 1);
    EXPECT_EQ(animation.FindTrack(krString(u"Head")), -1);
}

TEST(krAnimationFile, NamesFilesAndDefaultsForAMissingOne)
{
    MountedTestFolder folder;
    const std::vector<uint8_t> bytes = skeleton::WriteAnimation(OneTrack(true, {0.5f, 0.25f, 2.0f}));
    // The file sits under Models with the .KRA extension; the constructor finds it from the mesh
    // name whatever its case or extension.
    folder.Write("Models/Tree.KRA", std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(krAnimation(krString(u"Models\\Tree.KRM")).GetLength(false), 2.75f);
    EXPECT_EQ(krAnimation(krString(u"models\\tree.xyz")).GetFrameCount(), 3);
    // A trailing digit or none, these names give the same result.
    EXPECT_EQ(AnimationFileName(krString(u"Hit1")).View(), u".KRA");
    EXPECT_EQ(AnimationFileName(krString(u"Hit")).View(), u".KRA");

    // A missing file: two frames of a second, no tracks, length and span 0.1.
    ConsoleCapture console(3);
    // No Bush.KRA exists; the default comes without a console line.
    const krAnimation missing(krString(u"Models\\Bush.KRM"));
    EXPECT_EQ(missing.GetFrameCount(), 2);
    EXPECT_EQ(missing.GetData().frames[1].duration, 1.0f);
    EXPECT_EQ(missing.GetTrackCount(), 0);
    EXPECT_EQ(missing.GetLength(false), 0.1f);
    EXPECT_EQ(missing.GetLength(true), 0.1f);
    EXPECT_TRUE(console.Lines().empty());
}

TEST(krAnimationFile, HostileFilesGiveTheirLineAndNoFrames)
{
    struct Case
    {
        std::string name;
        std::vector<uint8_t> bytes;
        int lines; // of "Test.KRM is NOT a KRA File"
    };
    std::vector<Case> cases;
    for (const bool matrix : {true, false})
    {
        const std::string keyLayout = matrix ? "matrix " : "quaternion ";
        AnimationLayout layout = OneTrack(matrix, {1.0f, 1.0f});
        // Negative and huge track counts, then frame counts, each in both key layouts.
        layout.trackCount = -1;
        cases.push_back({keyLayout + "T -1", skeleton::WriteAnimation(layout), 1});
        layout.trackCount = 0x7FFFFFFF;
        cases.push_back({keyLayout + "T 0x7FFFFFFF", skeleton::WriteAnimation(layout), 1});
        layout = OneTrack(matrix, {1.0f, 1.0f});
        layout.frameCount = -1;
        cases.push_back({keyLayout + "F -1", skeleton::WriteAnimation(layout), 1});
        layout.frameCount = 0x7FFFFFFF;
        cases.push_back({keyLayout + "F 0x7FFFFFFF", skeleton::WriteAnimation(layout), 1});
        // F x T keys beyond the file: a few frames of many tracks that are not there.
        layout = OneTrack(matrix, {1.0f});
        layout.frameCount = 3;
        layout.trackCount = 1;
        cases.push_back({keyLayout + "F x T beyond the file", skeleton::WriteAnimation(layout), 1});
        const std::vector<uint8_t> valid = skeleton::WriteAnimation(OneTrack(matrix, {1.0f, 2.0f}));
        // Every prefix from 10 bytes up to one short of the whole file logs one line; shorter
        // prefixes log none.
        for (size_t length = 10; length < valid.size(); ++length)
            cases.push_back({keyLayout + "truncated to " + std::to_string(length),
                             std::vector<uint8_t>(valid.begin(), valid.begin() + std::ptrdiff_t(length)), 1});
        for (size_t length = 0; length < 10; ++length)
            cases.push_back({keyLayout + "under 10 bytes",
                             std::vector<uint8_t>(valid.begin(), valid.begin() + std::ptrdiff_t(length)), 0});
    }
    AnimationLayout layout = OneTrack(false, {1.0f});
    // A quaternion file of kind 4 is refused.
    layout.kind = 4;
    cases.push_back({"quaternion keyLayout of kind 4", skeleton::WriteAnimation(layout), 1});
    // Nine bytes with the KR2 magic log nothing; a KR3 magic in fourteen bytes logs the line.
    cases.push_back({"9 bytes", {'K', 'R', '2', 0, 0, 0x10, 0, 1, 0}, 0});
    cases.push_back({"wrong magic", {'K', 'R', '3', 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0}, 1});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ConsoleCapture console(3);
        const krAnimation animation = ReadAnimation(c.bytes);
        // Whatever the fault, the result holds no frames and no tracks.
        EXPECT_EQ(animation.GetFrameCount(), 0);
        EXPECT_EQ(animation.GetTrackCount(), 0);
        EXPECT_EQ(console.Count(u"Test.KRM is NOT a KRA File"), c.lines);
    }
}

TEST(krAnimationSample, BlendsTowardTheNextKeyAndHoldsIt)
{
    const krAnimation animation = ReadAnimation(skeleton::WriteAnimation(OneTrack(true, {2.0f, 2.0f})));
    krVertex p;
    krQuaternion r;
    // Halfway through frame 0 of two seconds: the position is halfway to (1, 2) and the rotation
    // half the quarter turn, an eighth turn about z.
    animation.Sample(0, 0, 1.0f, p, r, false);
    EXPECT_EQ(p.x, 0.5f);
    EXPECT_EQ(p.y, 1.0f);
    EXPECT_EQ(p.w, 0.0f);
    ExpectQuaternionNear(r, {0, 0, 0.38268343f, 0.92387953f});
    // Past the frame's end the position and rotation hold the next key.
    animation.Sample(0, 0, 3.0f, p, r, false);
    EXPECT_EQ(p.x, 1.0f);
    ExpectQuaternionNear(r, kQuarterZ);
    // The last frame holds its key without loop and blends toward frame 0 with it.
    animation.Sample(0, 1, 1.0f, p, r, false);
    EXPECT_EQ(p.x, 1.0f);
    ExpectQuaternionNear(r, kQuarterZ);
    // With loop, the last frame's next key is frame 0, so at half its duration x is back to 0.5.
    animation.Sample(0, 1, 1.0f, p, r, true);
    EXPECT_EQ(p.x, 0.5f);
}

TEST(krAnimationSample, FramesWithoutAPositiveDurationGiveTheNextKey)
{
    const float nan = std::nanf("");
    // A zero, negative or NaN duration leaves no time to blend over.
    for (const float duration : {0.0f, -1.0f, nan})
    {
        SCOPED_TRACE(duration);
        const krAnimation animation =
            ReadAnimation(skeleton::WriteAnimation(OneTrack(true, {duration, 1.0f})));
        for (const float time : {0.0f, 0.5f, -2.0f})
        {
            krVertex p;
            krQuaternion r;
            // At any time, even a negative one, frame 0 gives frame 1's key: (1, 2) and the
            // quarter turn.
            animation.Sample(0, 0, time, p, r, true);
            EXPECT_EQ(p.x, 1.0f);
            EXPECT_EQ(p.y, 2.0f);
            ExpectQuaternionNear(r, kQuarterZ);
        }
    }
}

} // namespace
