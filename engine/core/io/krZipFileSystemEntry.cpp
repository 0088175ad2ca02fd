#include "engine/core/io/krZipFileSystemEntry.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krZipCipher.h"
#include "platform/os/File.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace
{
// Raw bytes are read in pieces of this size, which stay in the cache while they
// are decrypted, inflated and checked.
constexpr size_t kChunk = size_t(256) << 10;

// General-purpose flag bits of an entry.
constexpr uLong kEncrypted = 0x0001;
constexpr uLong kSizesAfterData = 0x0008;
constexpr uLong kStrongEncryption = 0x0040;

// What the archive says of the entry, and where its raw bytes lie.
struct EntryFacts
{
    uint64_t dataOffset = 0;
    uint64_t rawSize = 0;
    int32_t size = 0;
    uint32_t crc = 0;
    bool deflated = false;
    bool encrypted = false;
    // The last byte of the encryption header: the high byte of the CRC, or of the
    // time for entries whose sizes follow their data (their CRC is not known when
    // the header is written).
    uint8_t checkByte = 0;
};

struct ArchiveCloser
{
    void operator()(void* archive) const { unzClose(static_cast<unzFile>(archive)); }
};

// Null, with the reason set, when the entry cannot be read.
std::optional<EntryFacts> Locate(const std::string& archivePath, krZipEntryPosition position,
                                 const char*& reason)
{
    const std::unique_ptr<void, ArchiveCloser> archive(unzOpen64(archivePath.c_str()));
    unzFile zip = static_cast<unzFile>(archive.get());
    if (!zip)
    {
        reason = "the archive cannot be opened";
        return std::nullopt;
    }
    unz64_file_pos filePosition{position.directoryOffset, position.fileNumber};
    unz_file_info64 info{};
    if (unzGoToFilePos64(zip, &filePosition) != UNZ_OK ||
        unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    {
        reason = "the archive has changed";
        return std::nullopt;
    }
    if (info.uncompressed_size > uint64_t(std::numeric_limits<int32_t>::max()))
    {
        reason = "the entry is too large";
        return std::nullopt;
    }
    if ((info.flag & kStrongEncryption) ||
        (info.compression_method != 0 && info.compression_method != Z_DEFLATED))
    {
        reason = "unsupported compression or encryption";
        return std::nullopt;
    }

    EntryFacts facts;
    facts.encrypted = (info.flag & kEncrypted) != 0;
    facts.deflated = info.compression_method == Z_DEFLATED;
    const uint64_t headerSize = facts.encrypted ? krZipCipher::kHeaderSize : 0;
    int method = 0;
    int level = 0;
    // Opened raw, only so that the library checks the local header and says
    // where the data starts.
    if (info.compressed_size < headerSize ||
        (!facts.deflated && info.compressed_size - headerSize != info.uncompressed_size) ||
        unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK)
    {
        reason = "damaged entry";
        return std::nullopt;
    }
    facts.dataOffset = unzGetCurrentFileZStreamPos64(zip);
    unzCloseCurrentFile(zip);
    facts.rawSize = info.compressed_size;
    facts.size = int32_t(info.uncompressed_size);
    facts.crc = uint32_t(info.crc);
    facts.checkByte = uint8_t((info.flag & kSizesAfterData) ? info.dosDate >> 8 : info.crc >> 24);
    return facts;
}

// Deflate turns a byte into at most this many.
constexpr uint64_t kMaxInflation = 1032;

// The raw bytes lie within the archive, and are enough for the entry's size.
bool FitsItsData(const EntryFacts& facts, uint64_t archiveSize)
{
    if (facts.dataOffset > archiveSize || facts.rawSize > archiveSize - facts.dataOffset) return false;
    const uint64_t data = facts.rawSize - (facts.encrypted ? krZipCipher::kHeaderSize : 0);
    return !facts.deflated || uint64_t(facts.size) <= data * kMaxInflation;
}

// Decodes one entry from its raw bytes into out.
class Decoder
{
public:
    Decoder(os::File& file, const EntryFacts& facts) : file_(file), facts_(facts), offset_(facts.dataOffset)
    {
    }

    // Null when the entry decoded and checked out, else the reason.
    const char* Run(const std::string& password, std::vector<uint8_t>& out)
    {
        remaining_ = facts_.rawSize;
        if (facts_.encrypted)
        {
            uint8_t header[krZipCipher::kHeaderSize];
            if (!ReadRaw(header, sizeof header)) return "damaged entry";
            cipher_.emplace(password);
            if (!cipher_->DecryptHeader(header, facts_.checkByte)) return "wrong password";
        }
        out.resize(size_t(facts_.size));
        const bool decoded = facts_.deflated ? Inflate(out) : Copy(out);
        if (decoded && crc_ == facts_.crc) return nullptr;
        return facts_.encrypted ? "wrong password or damaged data" : "damaged data";
    }

private:
    // The next count raw bytes, decrypted once the cipher is set up; false when
    // the file ends before them.
    bool ReadRaw(uint8_t* buffer, size_t count)
    {
        if (count > remaining_ || file_.ReadAt(buffer, count, int64_t(offset_)) != count) return false;
        offset_ += count;
        remaining_ -= count;
        if (cipher_) cipher_->Decrypt(buffer, count);
        return true;
    }

    void Check(const uint8_t* bytes, size_t count) { crc_ = uint32_t(crc32_z(crc_, bytes, count)); }

    bool Copy(std::vector<uint8_t>& out)
    {
        for (size_t done = 0; done < out.size();)
        {
            const size_t count = std::min(kChunk, out.size() - done);
            if (!ReadRaw(out.data() + done, count)) return false;
            Check(out.data() + done, count);
            done += count;
        }
        return true;
    }

    bool Inflate(std::vector<uint8_t>& out)
    {
        z_stream stream{};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
        const std::unique_ptr<z_stream, int (*)(z_stream*)> end(&stream, inflateEnd);
        std::vector<uint8_t> input(size_t(std::min<uint64_t>(kChunk, std::max<uint64_t>(remaining_, 1))));
        // An entry of no bytes still has to end its stream; it gets a byte of room
        // that must stay unused.
        uint8_t spare = 0;
        stream.next_out = out.empty() ? &spare : out.data();
        stream.avail_out = out.empty() ? 1 : uInt(out.size());
        for (;;)
        {
            if (stream.avail_in == 0)
            {
                const size_t count = size_t(std::min<uint64_t>(input.size(), remaining_));
                if (count == 0 || !ReadRaw(input.data(), count)) return false;
                stream.next_in = input.data();
                stream.avail_in = uInt(count);
            }
            uint8_t* const produced = stream.next_out;
            const int result = inflate(&stream, Z_NO_FLUSH);
            if (!out.empty()) Check(produced, size_t(stream.next_out - produced));
            if (result == Z_STREAM_END) return stream.total_out == out.size();
            if (result != Z_OK) return false;
        }
    }

    os::File& file_;
    const EntryFacts& facts_;
    uint64_t offset_;
    uint64_t remaining_ = 0;
    std::optional<krZipCipher> cipher_;
    uint32_t crc_ = 0;
};
} // namespace

std::optional<std::vector<uint8_t>> krDecodeZipEntry(const std::string& archivePath,
                                                     krZipEntryPosition position, const std::string& password,
                                                     const krString& label)
{
    const char* reason = nullptr;
    std::optional<EntryFacts> facts = Locate(archivePath, position, reason);
    const std::unique_ptr<os::File> file = facts ? os::File::OpenRead(archivePath) : nullptr;
    if (facts && !file) reason = "the archive cannot be opened";
    // Claims the data cannot back are refused before room is made for them.
    if (file && !FitsItsData(*facts, uint64_t(std::max<int64_t>(file->Size(), 0)))) reason = "damaged entry";
    std::vector<uint8_t> bytes;
    if (file && !reason) reason = Decoder(*file, *facts).Run(password, bytes);
    if (reason)
    {
        krConsoleHub::Printf("^1%ls cannot be read: %S", label, reason);
        return std::nullopt;
    }
    return bytes;
}
