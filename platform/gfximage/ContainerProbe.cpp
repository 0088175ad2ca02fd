// Walkers of the chunked and segmented files: PNG, JPEG and GIF.
#include "platform/gfximage/ByteCursor.h"
#include "platform/gfximage/ImageProbe.h"

#include <cstring>

namespace gfx
{
namespace
{

// Compared byte for byte against the first eight bytes of the file; any difference rejects the
// file before any chunk is read.
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// ProbeJpeg takes the image size from the first segment this accepts and ignores any later frame
// headers.
bool IsJpegFrameMarker(uint32_t marker)
{
    // Start of frame: C0 to CF except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// These markers (TEM and the restarts RST0 to RST7) have no length field, so the walker reads the
// next marker straight after them.
bool IsStandaloneJpegMarker(uint32_t marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// Entropy-coded data runs to the next marker that is neither a stuffed 0xFF
// nor a restart; leaves the cursor on that marker's 0xFF.
bool SkipEntropyData(ByteCursor& cursor)
{
    for (;;)
    {
        uint32_t byte;
        if (!cursor.ReadU8(byte)) return false;
        if (byte != 0xFF) continue;
        uint32_t next;
        // Extra 0xFF bytes are fill before a marker code and are passed over.
        do
        {
            if (!cursor.ReadU8(next)) return false;
        } while (next == 0xFF);
        // 0x00 after 0xFF is a stuffed data byte and D0 to D7 are restarts inside the scan, so
        // both keep the scan going.
        if (next != 0x00 && !(next >= 0xD0 && next <= 0xD7))
        {
            // Backs up over the last 0xFF and the marker code so that the caller reads the marker
            // again: for the data 12 FF FF D9 the cursor lands on the second FF.
            cursor.Seek(cursor.Position() - 2);
            return true;
        }
    }
}

// Huffman tables: class and slot, 16 code counts, then as many symbols. More
// than 256 symbols in one table would overrun the decoder's table.
bool AreHuffmanTablesSound(const uint8_t* segment, size_t length)
{
    ByteCursor cursor({segment, length});
    // A segment may hold several tables back to back; an empty segment passes.
    while (cursor.Remaining() > 0)
    {
        uint32_t classAndSlot;
        const uint8_t* counts;
        // Table class above 1 or slot above 3 is invalid, and a table must have all 16 count
        // bytes.
        if (!cursor.ReadU8(classAndSlot) || (classAndSlot >> 4) > 1 || (classAndSlot & 15) > 3 ||
            !(counts = cursor.Take(16)))
            return false;
        // At most 16 × 255 = 4080, so the sum cannot overflow.
        uint32_t symbols = 0;
        for (int i = 0; i < 16; ++i)
            symbols += counts[i];
        if (symbols > 256 || !cursor.Skip(symbols)) return false;
    }
    return true;
}

// GIF data is a run of sub-blocks, each led by its size byte; a zero size ends the run.
bool SkipGifSubBlocks(ByteCursor& cursor)
{
    for (;;)
    {
        uint32_t size;
        if (!cursor.ReadU8(size)) return false;
        if (size == 0) return true;
        if (!cursor.Skip(size)) return false;
    }
}

bool SkipGifColorTable(ByteCursor& cursor, uint32_t flags)
{
    // A set top bit means a table of 2^(n+1) three-byte entries follows, where n is the low three
    // bits: flags 0x87 give 3 << 8 = 768 bytes.
    return !(flags & 0x80) || cursor.Skip(size_t(3) << ((flags & 7) + 1));
}

} // namespace

// Walks every chunk up to IEND, checking each one's bounds, but reads the size only from the first
// chunk; width and height are already set when a later chunk fails.
ImageResult ProbePng(std::span<const uint8_t> file, uint32_t& width, uint32_t& height)
{
    ByteCursor cursor(file);
    const uint8_t* signature = cursor.Take(8);
    if (!signature || std::memcmp(signature, kPngSignature, 8) != 0)
        return ProbeFailure("PNG", "no signature");
    bool first = true;
    for (;;)
    {
        uint32_t length, type;
        if (!cursor.ReadBe32(length) || !cursor.ReadBe32(type))
            return ProbeFailure("PNG", "truncated before the end chunk");
        // PNG limits chunk lengths to 2^31 - 1.
        if (length > 0x7FFFFFFF) return ProbeFailure("PNG", "chunk length out of range");
        const uint8_t* data = cursor.Take(length);
        // The four CRC bytes after the data are skipped, not checked.
        if (!data || !cursor.Skip(4)) return ProbeFailure("PNG", "chunk runs past the end of the file");
        if (first)
        {
            if (type != 0x49484452 || length != 13) // IHDR
                return ProbeFailure("PNG", "first chunk is not the header");
            width = LoadBe32(data);
            height = LoadBe32(data + 4);
            first = false;
        }
        // IEND ends the walk successfully; any bytes after it are never read.
        if (type == 0x49454E44) // IEND
            return {};
    }
}

// Walks the segments from SOI to EOI, taking the size from the first frame header, checking each
// Huffman table segment and stepping over the entropy-coded data after every start of scan.
ImageResult ProbeJpeg(std::span<const uint8_t> file, uint32_t& width, uint32_t& height)
{
    ByteCursor cursor(file);
    uint32_t soi0, soi1;
    if (!cursor.ReadU8(soi0) || !cursor.ReadU8(soi1) || soi0 != 0xFF || soi1 != 0xD8)
        return ProbeFailure("JPG", "no start marker");
    bool haveFrame = false;
    for (;;)
    {
        uint32_t byte, marker;
        if (!cursor.ReadU8(byte) || byte != 0xFF)
            return ProbeFailure("JPG", "truncated or no marker where one belongs");
        do
        {
            if (!cursor.ReadU8(marker)) return ProbeFailure("JPG", "truncated at a marker");
        } while (marker == 0xFF);
        if (marker == 0xD9) // end of image
            break;
        if (IsStandaloneJpegMarker(marker)) continue;
        uint32_t length;
        // The length counts its own two bytes, so values below 2 are invalid and the body is
        // length - 2 bytes.
        if (!cursor.ReadBe16(length) || length < 2) return ProbeFailure("JPG", "bad segment length");
        const uint8_t* segment = cursor.Take(length - 2);
        if (!segment) return ProbeFailure("JPG", "segment runs past the end of the file");
        if (IsJpegFrameMarker(marker) && !haveFrame)
        {
            // The frame body holds a precision byte, then big-endian height and width, so it needs
            // at least 5 bytes after the length field.
            if (length < 8) return ProbeFailure("JPG", "short frame header");
            height = LoadBe16(segment + 1);
            width = LoadBe16(segment + 3);
            haveFrame = true;
        }
        if (marker == 0xC4 && !AreHuffmanTablesSound(segment, length - 2))
            return ProbeFailure("JPG", "bad Huffman table");
        if (marker == 0xDA && !SkipEntropyData(cursor)) // start of scan
            return ProbeFailure("JPG", "scan data truncated");
    }
    // A file that reaches EOI without a frame fails and leaves width and height untouched.
    if (!haveFrame) return ProbeFailure("JPG", "no frame header");
    return {};
}

// Takes the logical screen size from the header, then requires one complete image descriptor and
// its data after any extensions.
ImageResult ProbeGif(std::span<const uint8_t> file, uint32_t& width, uint32_t& height)
{
    ByteCursor cursor(file);
    const uint8_t* header = cursor.Take(13);
    if (!header || (std::memcmp(header, "GIF87a", 6) != 0 && std::memcmp(header, "GIF89a", 6) != 0))
        return ProbeFailure("GIF", "no signature");
    // After the six-byte signature come little-endian width and height, then the flags byte at
    // offset 10.
    width = LoadLe16(header + 6);
    height = LoadLe16(header + 8);
    if (!SkipGifColorTable(cursor, header[10])) return ProbeFailure("GIF", "colour table truncated");
    for (;;)
    {
        uint32_t introducer;
        if (!cursor.ReadU8(introducer)) return ProbeFailure("GIF", "truncated before the first frame");
        if (introducer == 0x21) // extension: label, then sub-blocks
        {
            // The byte skipped here is the extension label.
            if (!cursor.Skip(1) || !SkipGifSubBlocks(cursor))
                return ProbeFailure("GIF", "extension truncated");
            continue;
        }
        if (introducer != 0x2C) // the trailer, or garbage, before any frame
            return ProbeFailure("GIF", "no frame");
        const uint8_t* descriptor = cursor.Take(9);
        // The descriptor's flags sit at offset 8; after the local table, the single skipped byte
        // is the LZW code size that comes before the data sub-blocks.
        if (!descriptor || !SkipGifColorTable(cursor, descriptor[8]) || !cursor.Skip(1) ||
            !SkipGifSubBlocks(cursor))
            return ProbeFailure("GIF", "first frame truncated");
        // Only the first frame is checked; the rest of the file is not read.
        return {};
    }
}

} // namespace gfx
