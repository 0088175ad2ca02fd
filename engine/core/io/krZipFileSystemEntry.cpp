#include "engine/core/io/krZipFileSystemEntry.h"

#include "engine/core/console/krConsoleHub.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>

namespace
{
constexpr int32_t kInputSize = 16384;
constexpr int32_t kSkipChunk = 32768;

// General-purpose flag bits of an entry.
constexpr uLong kEncrypted = 0x0001;
constexpr uLong kSizesAfterData = 0x0008;
constexpr uLong kStrongEncryption = 0x0040;

unzFile Handle(void* archive)
{
    return static_cast<unzFile>(archive);
}
} // namespace

struct krZipEntryReader::Inflater
{
    Inflater() { ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK; }
    ~Inflater()
    {
        if (ready) inflateEnd(&stream);
    }

    z_stream stream{};
    bool ready = false;
};

krZipEntryReader::krZipEntryReader(void* archive, const std::string& password, const krString& label)
    : archive_(archive), label_(label), password_(password)
{
}

krZipEntryReader::~krZipEntryReader()
{
    unzClose(Handle(archive_));
}

std::unique_ptr<krZipEntryReader> krZipEntryReader::Open(const std::string& archivePath,
                                                         krZipEntryPosition position,
                                                         const std::string& password, const krString& label)
{
    unzFile archive = unzOpen64(archivePath.c_str());
    if (!archive)
    {
        krConsoleHub::Printf("^1%ls cannot be read: the archive cannot be opened", label);
        return nullptr;
    }
    std::unique_ptr<krZipEntryReader> reader(new krZipEntryReader(archive, password, label));
    if (!reader->Select(position) || !reader->Start()) return nullptr;
    return reader;
}

bool krZipEntryReader::Select(krZipEntryPosition position)
{
    unz64_file_pos filePosition{position.directoryOffset, position.fileNumber};
    unz_file_info64 info{};
    if (unzGoToFilePos64(Handle(archive_), &filePosition) != UNZ_OK ||
        unzGetCurrentFileInfo64(Handle(archive_), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return Fail("the archive has changed");
    if (info.uncompressed_size > uint64_t(std::numeric_limits<int32_t>::max()))
        return Fail("the entry is too large");
    if ((info.flag & kStrongEncryption) ||
        (info.compression_method != 0 && info.compression_method != Z_DEFLATED))
        return Fail("unsupported compression or encryption");

    encrypted_ = (info.flag & kEncrypted) != 0;
    const uint64_t headerSize = encrypted_ ? krZipCipher::kHeaderSize : 0;
    const bool stored = info.compression_method == 0;
    if (info.compressed_size < headerSize ||
        (stored && info.compressed_size - headerSize != info.uncompressed_size))
        return Fail("damaged entry");

    // Entries whose sizes follow their data cannot check against the CRC, which
    // is not known when the header is written; the time stands in for it.
    checkByte_ = uint8_t((info.flag & kSizesAfterData) ? info.dosDate >> 8 : info.crc >> 24);
    expectedCrc_ = uint32_t(info.crc);
    size_ = int32_t(info.uncompressed_size);
    if (stored) return true;
    inflater_ = std::make_unique<Inflater>();
    input_.resize(kInputSize);
    return inflater_->ready || Fail("out of memory");
}

bool krZipEntryReader::Start()
{
    unzCloseCurrentFile(Handle(archive_));
    int method = 0;
    int level = 0;
    if (unzOpenCurrentFile2(Handle(archive_), &method, &level, 1) != UNZ_OK) return Fail("damaged entry");
    position_ = 0;
    crc_ = 0;
    if (inflater_)
    {
        inflateReset(&inflater_->stream);
        inflater_->stream.avail_in = 0;
    }
    cipher_.reset();
    if (!encrypted_) return true;

    cipher_.emplace(password_);
    uint8_t header[krZipCipher::kHeaderSize];
    if (unzReadCurrentFile(Handle(archive_), header, sizeof header) != int(sizeof header))
        return Fail("damaged entry");
    return cipher_->DecryptHeader(header, checkByte_) || Fail("wrong password");
}

bool krZipEntryReader::Restart()
{
    return !failed_ && Start();
}

int32_t krZipEntryReader::Read(uint8_t* buffer, int32_t count)
{
    if (failed_) return -1;
    const int32_t n = std::min(count, size_ - position_);
    if (n <= 0) return 0;
    if (!(inflater_ ? ReadDeflated(buffer, n) : ReadStored(buffer, n))) return -1;
    crc_ = uint32_t(crc32(crc_, buffer, uInt(n)));
    position_ += n;
    if (position_ == size_ && !CheckEnd()) return -1;
    return n;
}

bool krZipEntryReader::CheckEnd()
{
    return crc_ == expectedCrc_ || Fail(DataError());
}

const char* krZipEntryReader::DataError() const
{
    return encrypted_ ? "wrong password or damaged data" : "damaged data";
}

int32_t krZipEntryReader::ReadRaw(uint8_t* buffer, int32_t count)
{
    const int got = unzReadCurrentFile(Handle(archive_), buffer, unsigned(count));
    if (got < 0) return -1;
    if (got > 0 && cipher_) cipher_->Decrypt(buffer, size_t(got));
    return got;
}

bool krZipEntryReader::ReadStored(uint8_t* buffer, int32_t count)
{
    for (int32_t done = 0; done < count;)
    {
        const int32_t got = ReadRaw(buffer + done, count - done);
        if (got <= 0) return Fail(DataError());
        done += got;
    }
    return true;
}

bool krZipEntryReader::ReadDeflated(uint8_t* buffer, int32_t count)
{
    z_stream& stream = inflater_->stream;
    stream.next_out = buffer;
    stream.avail_out = uInt(count);
    while (stream.avail_out > 0)
    {
        // Inflate may hold output for input it has already taken, so it runs
        // first; more input is read only when it can make nothing without.
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) return stream.avail_out == 0 || Fail(DataError());
        if (result == Z_BUF_ERROR && stream.avail_in == 0)
        {
            const int32_t got = ReadRaw(input_.data(), kInputSize);
            if (got <= 0) return Fail(DataError());
            stream.next_in = input_.data();
            stream.avail_in = uInt(got);
        }
        else if (result != Z_OK)
            return Fail(DataError());
    }
    return true;
}

bool krZipEntryReader::Skip(int32_t count)
{
    std::array<uint8_t, kSkipChunk> scratch;
    while (count > 0)
    {
        const int32_t n = std::min(count, kSkipChunk);
        if (Read(scratch.data(), n) != n) return false;
        count -= n;
    }
    return true;
}

bool krZipEntryReader::Verify()
{
    return Skip(size_ - position_) && CheckEnd() && Restart();
}

bool krZipEntryReader::Fail(const char* reason)
{
    if (!failed_) krConsoleHub::Printf("^1%ls cannot be read: %S", label_, reason);
    failed_ = true;
    return false;
}
