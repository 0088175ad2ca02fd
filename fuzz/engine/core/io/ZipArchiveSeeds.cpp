// Seeds of ZipArchiveFuzz: "Data.bin" archives encrypted with the built-in
// password as the packer encrypts them, and a few that are not: plain entries,
// another password, stored and deflated entries, folders, an empty file and a
// name repeated in other letter case. The zip library writes the archive; the
// entries' bytes are deflated with zlib and encrypted here, because the
// library's own encryption in Debian's build writes what no reader accepts.
#include "engine/core/io/krZipFileSystemPassword.h"
#include "fuzz/engine/core/io/ZipCipherModel.h"
#include "fuzz/support/SeedFolder.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// One archive member. A name ending in '/' is a folder, deflated picks the method, and a null
// password leaves the entry unencrypted.
struct ZipEntry
{
    std::string name;
    std::string bytes;
    bool deflated = true;
    const char* password = nullptr;
};

// Names what failed and ends the seed program with status 1.
void Fail(const char* what)
{
    std::fprintf(stderr, "cannot write a seed archive: %s\n", what);
    std::exit(1);
}

// Negative window bits make raw deflate, with no zlib header or trailer, which is how a zip entry
// stores method 8. The buffer is sized by deflateBound, so a single Z_FINISH call must end the
// stream. Any other result counts as a failure. The string is then cut to total_out.
std::string Deflated(const std::string& plain)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        Fail("deflate");
    std::string packed(deflateBound(&stream, uLong(plain.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = uInt(packed.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) Fail("deflate");
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

// The 12-byte header (its last byte the CRC's high byte) and the data, encrypted.
std::string Encrypted(const std::string& data, const char* password, uLong crc)
{
    fuzz::ZipCipherModel cipher(password);
    std::string header(fuzz::ZipCipherModel::kHeaderSize, '\0');
    // Bytes 0 to 10 are filler made from the index and the CRC. Only the last byte is checked by a
    // reader. Header and data go through one cipher in a single pass, because the keys stirred by
    // the header carry on into the data.
    for (size_t i = 0; i + 1 < header.size(); ++i)
        header[i] = char(i * 37 + crc);
    header.back() = char(crc >> 24);
    std::string encrypted = header + data;
    for (char& c : encrypted)
        c = char(cipher.Encrypt(uint8_t(c)));
    return encrypted;
}

std::vector<uint8_t> Zipped(const std::vector<ZipEntry>& entries)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "ruvex-zip-seed.zip";
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) Fail("open");
    for (const ZipEntry& entry : entries)
    {
        // The CRC is over the plain bytes, not the deflated or encrypted ones, because readers
        // check it after decrypting and inflating.
        const uLong crc =
            crc32(0, reinterpret_cast<const Bytef*>(entry.bytes.data()), uInt(entry.bytes.size()));
        zip_fileinfo info{};
        // Folder entries get the directory attribute bit.
        if (entry.name.ends_with('/')) info.external_fa = 0x10;
        std::string raw = entry.deflated ? Deflated(entry.bytes) : entry.bytes;
        if (entry.password) raw = Encrypted(raw, entry.password, crc);
        // raw = 1 makes the library write the prepared bytes as given. zipCloseFileInZipRaw64 then
        // records the plain size and CRC. The library is given no password. The last argument only
        // sets flag bit 0, which marks the entry as encrypted.
        if (zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    entry.deflated ? Z_DEFLATED : 0, Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS, 8,
                                    Z_DEFAULT_STRATEGY, nullptr, 0, 0, entry.password ? 1 : 0, 0) != ZIP_OK ||
            zipWriteInFileInZip(zip, raw.data(), unsigned(raw.size())) != ZIP_OK ||
            zipCloseFileInZipRaw64(zip, entry.bytes.size(), crc) != ZIP_OK)
            Fail(entry.name.c_str());
    }
    // The archive is written to a fixed temporary path, read back whole and removed. Because the
    // path is always the same, calls must not overlap.
    if (zipClose(zip, nullptr) != ZIP_OK) Fail("close");
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove(path);
    return bytes;
}

// Lowercase letters in a fixed pattern, with seed shifting it so entries differ. For example, i =
// 0 and seed = 1 give 'b'.
std::string Text(size_t count, unsigned seed)
{
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i)
        bytes[i] = char('a' + (i * 7 + i / 13 + seed) % 26);
    return bytes;
}

} // namespace

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    const std::string password(krGetDefaultDataPassword());
    const char* data = password.c_str();
    // Besides deflated encrypted entries, this seed holds an unencrypted folder entry, a stored
    // encrypted entry and an empty encrypted file.
    seeds.Add("data.bin", Zipped({{"Autoexec.lua", "print('Data.bin')\r\n", true, data},
                                  {"Menu/", "", false, nullptr},
                                  {"Menu/Main.krMenu", Text(600, 1), true, data},
                                  {"Menu/Stored.krMenu", Text(300, 2), false, data},
                                  {"Textures/Car.tga", Text(40, 3), true, data},
                                  {"empty.txt", "", true, data}}));
    // plain.TXT repeats Plain.txt in another letter case.
    seeds.Add("plain.zip", Zipped({{"Plain.txt", Text(200, 4), true, nullptr},
                                   {"Stored.bin", Text(64, 5), false, nullptr},
                                   {"plain.TXT", "the second of a name", true, nullptr}}));
    // Secret.txt cannot decrypt under the built-in password, while Open.txt stays readable.
    seeds.Add("other-password.zip", Zipped({{"Secret.txt", Text(100, 6), true, "another password"},
                                            {"Open.txt", "open", true, nullptr}}));
    seeds.Add("empty.zip", Zipped({}));
    return 0;
}
