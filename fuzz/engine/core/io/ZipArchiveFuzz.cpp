// The zip archive reader ("Data.bin") on fuzz-made archives, with the right and
// with a wrong password. The model reads each entry's raw bytes through the zip
// library (Debian's builds it without decryption), decrypts them with the
// harness's own cipher,
// inflates them with zlib and checks their CRC: every entry the engine opens
// holds exactly the bytes the model reads from it with the same password, an
// encrypted entry never opens with a wrong one, and whatever is listed can be
// read.
#include "engine/core/io/krZipFileSystem.h"
#include "engine/core/io/krZipFileSystemPassword.h"
#include "fuzz/engine/core/io/StreamCheck.h"
#include "fuzz/engine/core/io/ZipCipherModel.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/ScratchFile.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <map>
#include <optional>
#include <set>
#include <string>

namespace
{

struct ModelEntry
{
    std::string stored;
    bool encrypted = false;
    // The plain bytes, when the library reads them and their CRC checks out.
    std::optional<std::string> bytes;
};

bool IsPlainAscii(const std::string& name)
{
    for (const char c : name)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

// The name the engine files a stored name under: '\' separators, no final one.
std::string EngineName(std::string stored)
{
    for (char& c : stored)
        if (c == '/') c = '\\';
    if (!stored.empty() && stored.back() == '\\') stored.pop_back();
    return stored;
}

std::optional<std::string> Inflated(const std::string& deflated, size_t size)
{
    std::string plain(size, '\0');
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
    stream.avail_in = uInt(deflated.size());
    stream.next_out = reinterpret_cast<Bytef*>(plain.data());
    stream.avail_out = uInt(size);
    int result = Z_OK;
    while (stream.avail_out > 0 && result == Z_OK)
        result = inflate(&stream, Z_NO_FLUSH);
    inflateEnd(&stream);
    if (stream.avail_out > 0) return std::nullopt;
    return plain;
}

// The entry's plain bytes: the raw bytes from the library, decrypted, inflated,
// and only when their size and CRC are what the directory says.
std::optional<std::string> ReadCurrent(unzFile zip, const unz_file_info64& info, const std::string& password)
{
    // Deflate makes at most about 1032 bytes of one; more cannot be in the entry.
    if (info.uncompressed_size > uint64_t(INT32_MAX) || info.compressed_size > (uint64_t(1) << 30) ||
        info.uncompressed_size > info.compressed_size * 1032 + 1024 ||
        (info.compression_method != 0 && info.compression_method != Z_DEFLATED))
        return std::nullopt;
    int method = 0, level = 0;
    if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK) return std::nullopt;
    std::string raw;
    char buffer[8192];
    int got = 0;
    while ((got = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
        raw.append(buffer, size_t(got));
    unzCloseCurrentFile(zip);
    if (got < 0 || raw.size() != info.compressed_size) return std::nullopt;
    if (info.flag & 1)
    {
        constexpr size_t kHeader = fuzz::ZipCipherModel::kHeaderSize;
        if (raw.size() < kHeader) return std::nullopt;
        fuzz::ZipCipherModel decrypter(password);
        for (char& c : raw)
            c = char(decrypter.Decrypt(uint8_t(c)));
        // The header's last byte checks the password against the CRC, or the time
        // when the sizes follow the data.
        const uint8_t check = uint8_t((info.flag & 8) ? info.dosDate >> 8 : info.crc >> 24);
        if (uint8_t(raw[kHeader - 1]) != check) return std::nullopt;
        raw.erase(0, kHeader);
    }
    std::optional<std::string> plain;
    if (info.compression_method == 0)
        plain = raw.size() == info.uncompressed_size ? std::optional(raw) : std::nullopt;
    else
        plain = Inflated(raw, size_t(info.uncompressed_size));
    if (!plain || crc32(0, reinterpret_cast<const Bytef*>(plain->data()), uInt(plain->size())) != info.crc)
        return std::nullopt;
    return plain;
}

// The first entry of every plain ASCII name, by the engine's name for it, in
// case-insensitive order.
std::map<krString, ModelEntry, krStringLess> ReadModel(const std::string& path, const std::string& password)
{
    std::map<krString, ModelEntry, krStringLess> entries;
    std::set<krString, krStringLess> seen;
    unzFile zip = unzOpen64(path.c_str());
    if (!zip) return entries;
    for (int result = unzGoToFirstFile(zip); result == UNZ_OK; result = unzGoToNextFile(zip))
    {
        unz_file_info64 info{};
        char stored[1024];
        if (unzGetCurrentFileInfo64(zip, &info, stored, sizeof stored, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.size_filename >= sizeof stored)
            break;
        const std::string storedName(stored, info.size_filename);
        const std::string engineName = EngineName(storedName);
        const krString name = krString::FromUtf8Bytes(engineName.data(), engineName.size());
        if (!seen.insert(name).second || !IsPlainAscii(storedName)) continue;
        entries.emplace(name, ModelEntry{storedName, (info.flag & 1) != 0, ReadCurrent(zip, info, password)});
    }
    unzClose(zip);
    return entries;
}

void CheckListing(krZipFS& zip, const krString& pattern)
{
    krStringArray listed;
    const bool any = zip.ListFiles(listed, pattern, true, false);
    FUZZ_CHECK(any == !listed.empty());
    for (const krString& name : listed)
        FUZZ_CHECK(zip.CanRead(name));
}

void CheckArchive(const std::string& path, const std::string& password, bool rightPassword)
{
    krZipFS zip({krString::FromUtf8(path.c_str())}, password);
    const auto model = ReadModel(path, password);
    std::set<std::u16string> folders{u""};
    for (const auto& [name, entry] : model)
    {
        const std::u16string_view text = name.View();
        folders.insert(std::u16string(text.substr(0, text.rfind(u'\\') + 1)));

        const std::unique_ptr<krReadStream> stream = zip.OpenRead(name);
        if (!stream) continue;
        FUZZ_CHECK(zip.CanRead(name));
        // Chance lets about one wrong password in 256 past the check byte, and
        // the CRC of the garbage it decrypts would have to match as well.
        FUZZ_CHECK(rightPassword || !entry.encrypted);
        FUZZ_CHECK(entry.bytes.has_value());
        const std::string& bytes = *entry.bytes;
        fuzz::CheckStream(*stream, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                          bytes.size() * 31 + entry.stored.size());
    }
    for (const std::u16string& folder : folders)
        CheckListing(zip, krString(std::u16string_view(folder + u"*")));
    FUZZ_CHECK(zip.OpenWrite(krString(u"New.txt"), -1) == nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::ScratchFile file("ZipArchiveFuzz");
    file.Write({data, size});
    CheckArchive(file.Path(), std::string(krGetDefaultDataPassword()), true);
    CheckArchive(file.Path(), "not the password", false);
    return 0;
}
