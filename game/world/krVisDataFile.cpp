// The level's visibility file (".KRV"): "KR2", the version, the racing scene's
// flag, split range, compile cursor and base entity id, then every vis node.
// Stored entity ids move by the difference between the current and the stored
// base entity id; vis nodes are stored by index, traffic nodes by their index
// in the traffic net.
#include "game/world/krRacingScene.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/runtime/krEngine.h"
#include "game/world/vis/krVisRecordRead.h"

#include <array>

namespace
{
constexpr std::array<uint8_t, 3> kMagic = {'K', 'R', '2'};
constexpr int32_t kVersion = 10;
constexpr int32_t kOldestVersion = 5;
constexpr int32_t kFirstVersionWithCursor = 8;
// Shorter files are not visibility files.
constexpr int32_t kSmallestFile = 10;

// The fewest bytes a node record of the version takes.
int32_t SmallestNode(int32_t version)
{
    if (version < krVisSampleNode::kFirstVersionWithNodeRecord) return 16 + 4;
    int32_t bytes = 16 + 1 + 4 + 4;
    if (version >= krVisSampleNode::kFirstVersionWithRadius) bytes += 4;
    if (version >= krVisSampleNode::kFirstVersionWithLinks) bytes += 4;
    return bytes;
}

void WriteFinished(krWriteStream& out, const krString& name)
{
    out.Flush();
    if (out.HasFailed()) krConsoleHub::Printf("%ls: can not write the visibility file", name);
}

// The copy stores every value big-endian, the flag widened to 32 bits.
void WriteHeader(const krRacingScene& scene, krWriteStream& out, bool swapped)
{
    const auto put = swapped ? &krWriteStream::WriteInt32Swapped : &krWriteStream::WriteInt32;
    out.Write(kMagic.data(), int32_t(kMagic.size()));
    (out.*put)(kVersion);
    if (swapped)
        out.WriteInt32Swapped(scene.visibilityEnabled);
    else
        out.WriteInt8(scene.visibilityEnabled);
    for (int32_t value : {scene.rangeFirst, scene.rangeEnd, scene.compileCursor, scene.baseEntityId,
                          int32_t(scene.visNodes.size())})
        (out.*put)(value);
}

void ReportBroken(const krString& name, const krReadStream& in)
{
    krConsoleHub::Printf("%ls: broken visibility file at offset %d", name, in.Tell());
}

// The header values a load takes over once every node has read.
struct krVisHeader
{
    int32_t version = 0;
    int32_t rangeFirst = 0;
    int32_t rangeEnd = 0;
    int32_t compileCursor = 0;
    int32_t storedBase = 0;
};

bool IsVisFile(krReadStream& in)
{
    if (in.GetSize() < kSmallestFile) return false;
    std::array<uint8_t, 3> magic{};
    in.Read(magic.data(), int32_t(magic.size()));
    return magic == kMagic;
}
} // namespace

void SaveVisData(const krRacingScene& scene, krWriteStream& out)
{
    WriteHeader(scene, out, false);
    for (const std::unique_ptr<krVisSampleNode>& node : scene.visNodes)
        node->Save(out);
}

void SaveVisDataSwapped(const krRacingScene& scene, krWriteStream& out)
{
    WriteHeader(scene, out, true);
    for (const std::unique_ptr<krVisSampleNode>& node : scene.visNodes)
        node->SaveSwapped(out);
}

void WriteVisData(const krRacingScene& scene, const krString& name)
{
    std::unique_ptr<krWriteStream> out = OpenFileWrite(name, -1);
    SaveVisData(scene, *out);
    WriteFinished(*out, name);
    const krString copyName = krString::Format(u"%lsWii", name);
    out = OpenFileWrite(copyName, -1);
    SaveVisDataSwapped(scene, *out);
    WriteFinished(*out, copyName);
    // The time spent writing is not the next frame's.
    if (krEngine* engine = scene.GetEngine()) engine->RestartFrameTimer();
}

void krRacingScene::LoadVisData(const krString& name)
{
    std::unique_ptr<krReadStream> in = OpenFileRead(name);
    ReadVisData(*in, name);
}

bool krRacingScene::ReadVisData(krReadStream& in, const krString& name)
{
    if (!IsVisFile(in))
    {
        krConsoleHub::Printf("%ls: not a visibility file", name);
        return false;
    }
    krVisHeader header;
    header.version = in.ReadInt32();
    if (header.version < kOldestVersion || header.version > kVersion)
    {
        krConsoleHub::Printf("%ls: visibility file version %d is not supported", name, header.version);
        return false;
    }
    in.ReadInt8(); // the stored flag; a loaded file always enables visibility
    header.rangeFirst = in.ReadInt32();
    header.rangeEnd = in.ReadInt32();
    header.compileCursor = header.version >= kFirstVersionWithCursor ? in.ReadInt32() : compileCursor;
    header.storedBase = in.ReadInt32();
    const int32_t idBase = int32_t(uint32_t(baseEntityId) - uint32_t(header.storedBase));

    int32_t count = 0;
    const bool fits = ReadVisCount(in, SmallestNode(header.version), count);
    const bool inRange = fits && header.compileCursor >= 0 && header.compileCursor <= count &&
                         header.rangeFirst >= 0 && header.rangeFirst <= header.rangeEnd &&
                         header.rangeEnd <= count;
    if (!inRange)
    {
        ReportBroken(name, in);
        return false;
    }

    // Read into a list of their own: a broken file loads no node.
    std::vector<std::unique_ptr<krVisSampleNode>> nodes(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        nodes[size_t(i)] = std::make_unique<krVisSampleNode>();
        nodes[size_t(i)]->index = i;
    }
    krVisNodeLinks links = GetNodeLinks();
    links.nodes = &nodes;
    int32_t unmatched = 0;
    for (const std::unique_ptr<krVisSampleNode>& node : nodes)
    {
        const krVisReadResult result = header.version < krVisSampleNode::kFirstVersionWithNodeRecord
                                           ? node->ReadOld(links, in, idBase)
                                           : node->Read(links, in, header.version, idBase);
        if (result == krVisReadResult::Broken)
        {
            ReportBroken(name, in);
            return false;
        }
        unmatched += result == krVisReadResult::Unmatched ? 1 : 0;
    }
    // Only now is every node where it belongs.
    if (header.version < krVisSampleNode::kFirstVersionWithLinks)
        for (const std::unique_ptr<krVisSampleNode>& node : nodes)
            node->LinkNearestNodes(nodes);
    if (unmatched > 0) krConsoleHub::Printf("%ls: %d vis nodes with unmatched references", name, unmatched);

    visibilityEnabled = 1;
    rangeFirst = header.rangeFirst;
    rangeEnd = header.rangeEnd;
    compileCursor = header.compileCursor;
    viewerNodes.clear();
    visNodes = std::move(nodes);
    return true;
}
