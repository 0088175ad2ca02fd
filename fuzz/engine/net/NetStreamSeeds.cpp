// Seeds of the stream harness: the packets of the connection manager's and
// the client's hostile tables, cut into reads as the tables cut them, and the
// logins that open a stream.
#include "engine/net/krDirectDatagrams.h"
#include "engine/net/krNetPacket.h"
#include "fuzz/engine/net/NetStreamReads.h"
#include "fuzz/support/SeedFolder.h"
#include "tests/engine/net/krNetTestPeers.h"

#include <string>

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    // Every report here targets entity 7 and carries the single payload byte 9.
    const std::vector<uint8_t> one{9};
    const std::vector<uint8_t> report = FrameNetPacket(7, NetTestReport::ClassId, one);
    // Only a header, with no body behind it: its length field is total minus the header size, so a
    // total of 0 declares a negative payload and 0x7FFFFFFF a huge one.
    const auto header = [](int32_t total)
    {
        std::vector<uint8_t> bytes(kNetPacketHeaderSize);
        WriteNetPacketHeader(bytes.data(), 7, NetTestReport::ClassId, total - kNetPacketHeaderSize);
        return bytes;
    };
    // Each element becomes one or more reads of at most 255 bytes, each prefixed by its length
    // byte.
    const auto add = [&](const std::string& name, const std::vector<std::vector<uint8_t>>& reads)
    {
        std::vector<uint8_t> input;
        for (const std::vector<uint8_t>& read : reads)
            netstream::AppendReads(input, read);
        seeds.Add(name, input);
    };
    add("report to the root", {FrameNetPacket(0, NetTestReport::ClassId, one)});
    add("report to an entity", {report});
    std::vector<uint8_t> two = report;
    two.insert(two.end(), report.begin(), report.end());
    add("two packets in one read", {two});
    // The packet is cut at offsets 5 and 12, and the last read is its final byte.
    add("one packet over three reads",
        {{report.begin(), report.begin() + 5}, {report.begin() + 5, report.begin() + 12}, {report.back()}});
    for (const int32_t total : {0, 11, -1, 1025, 1048577, 0x7FFFFFFF})
        add("total length " + std::to_string(total), {header(total)});
    add("unknown message", {FrameNetPacket(7, 0x12345678, one)});
    add("local-only message", {FrameNetPacket(7, NetTestLocal::ClassId, std::vector<uint8_t>(4))});
    add("largest packet", {FrameNetPacket(7, NetTestReport::ClassId, std::vector<uint8_t>(1012))});
    // Written raw because AppendReads skips empty spans: a lone length byte of 0, which the
    // harness turns into a close.
    seeds.Add("close", std::vector<uint8_t>{0});
    // A login, whole and cut, then a report; a login of another version.
    const auto login = WriteDirectLogin();
    const std::vector<uint8_t> loginBytes(login.begin(), login.end());
    add("login then a report", {loginBytes, report});
    // Cut after 7 bytes, so the login arrives over two reads.
    add("login over two reads",
        {{loginBytes.begin(), loginBytes.begin() + 7}, {loginBytes.begin() + 7, loginBytes.end()}});
    std::vector<uint8_t> otherVersion = loginBytes;
    // Byte 12 of the login is changed to 2, which the seed names another version.
    otherVersion[12] = 2;
    add("login of another version", {otherVersion});
    return 0;
}
