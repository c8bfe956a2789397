/*
 * Converts sprite files and palettes between bytes and memory, reporting failure as false plus a
 * message. Reading and writing share one header check, so a sprite that the encoder accepts has
 * sizes the decoder accepts too. The disk reader checks the header and the file length first, then
 * loads the image and hands it to the in-memory decoder. The writer encodes the whole sprite
 * before it touches the disk.
 */
#include "engine/sprite_file.h"

#include "platform/file_util.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct SprHeader {
    uint16_t frameCount;
    uint16_t width;
    uint16_t height;
};

// The cast makes the product 64-bit. A 32x32 frame takes 2 + 768 + 1024 = 1794 bytes.
uint64_t frameBytes(const SprHeader& header) {
    return 2 + kPaletteBytes + static_cast<uint64_t>(header.width) * header.height;
}

// Ten 32x32 frames need 9 + 10 * 1794 = 17949 bytes. At the largest allowed sizes the sum passes
// 68 billion, far beyond 32 bits.
uint64_t totalBytes(const SprHeader& header) { return kSprHeaderSize + header.frameCount * frameBytes(header); }

std::string describe(const SprHeader& header) {
    return std::to_string(header.frameCount) + " frames of " + std::to_string(header.width) + "x" +
           std::to_string(header.height);
}

// Checks the declared sizes against the format's bounds.
bool checkHeader(const std::string& name, const SprHeader& header, std::string& error) {
    if (header.frameCount == 0) {
        error = name + ": the sprite file has no frames";
        return false;
    }
    if (header.frameCount > kMaxSprFrames) {
        error = name + ": the sprite file declares " + std::to_string(header.frameCount) + " frames (at most " +
                std::to_string(kMaxSprFrames) + ")";
        return false;
    }
    if (header.width == 0 || header.height == 0 || header.width > kMaxSprSide || header.height > kMaxSprSide) {
        error = name + ": the sprite file declares frames of " + std::to_string(header.width) + "x" +
                std::to_string(header.height) + " (each side 1 to " + std::to_string(kMaxSprSide) + ")";
        return false;
    }
    return true;
}

// The fields sit at offsets 3, 5 and 7, after the three uninterpreted bytes. Use `header` only
// when this returns true: on a short input it is left unset.
bool parseHeader(const std::string& name, const uint8_t* data, size_t size, SprHeader& header, std::string& error) {
    if (size < kSprHeaderSize) {
        error = name + ": the sprite file is shorter than its " + std::to_string(kSprHeaderSize) + "-byte header";
        return false;
    }
    header.frameCount = readU16LE(data + 3);
    header.width = readU16LE(data + 5);
    header.height = readU16LE(data + 7);
    return checkHeader(name, header, error);
}

// Low byte first, the inverse of readU16LE: 300 is 0x012C and is stored as 2C 01.
void putU16LE(std::string& bytes, uint16_t value) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>(value >> 8));
}

// unique_ptr does not call its deleter on a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

}  // namespace

uint16_t readU16LE(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }

// Both checks come before the first write to `out`, so a failed decode leaves the caller's sprite
// as it was.
bool decodeSprFile(const std::string& name, const uint8_t* data, size_t size, SprFile& out, std::string& error) {
    SprHeader header;
    if (!parseHeader(name, data, size, header, error)) {
        return false;
    }
    // Longer data passes, since bytes after the last frame are ignored. The copies below have no
    // bounds checks of their own and rely on this one.
    if (size < totalBytes(header)) {
        error = name + ": the sprite file is shorter than its header says (" + describe(header) + " need " +
                std::to_string(totalBytes(header)) + " bytes, it has " + std::to_string(size) + ")";
        return false;
    }
    out = SprFile();
    std::memcpy(out.header, data, 3);
    out.width = header.width;
    out.height = header.height;
    out.frames.resize(header.frameCount);
    const size_t pixelCount = static_cast<size_t>(header.width) * header.height;
    const uint8_t* cursor = data + kSprHeaderSize;
    // Each round moves the cursor by 2 + 768 + pixelCount, the same sum as frameBytes, so the loop
    // ends exactly at totalBytes.
    for (SprFrame& frame : out.frames) {
        frame.delayMs = readU16LE(cursor);
        cursor += 2;
        std::memcpy(frame.palette, cursor, kPaletteBytes);
        cursor += kPaletteBytes;
        frame.pixels.assign(cursor, cursor + pixelCount);
        cursor += pixelCount;
    }
    return true;
}

bool readSprFile(const std::string& path, SprFile& out, std::string& error) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = path + ": the sprite file cannot be opened";
        return false;
    }
    // Validate the header and the file's length before reading the frames into memory.
    uint8_t head[kSprHeaderSize];
    // The count may be below nine. It goes to parseHeader as the size, so a tiny or empty file
    // gets the "shorter than its header" message.
    size_t got = std::fread(head, 1, sizeof head, file.get());
    SprHeader header;
    if (!parseHeader(path, head, got, header, error)) {
        return false;
    }
    struct stat st;
    // The length is asked of the open handle, not of the path, so it belongs to the same file that
    // is read below.
    if (fstat(fileno(file.get()), &st) != 0) {
        error = path + ": the sprite file cannot be read";
        return false;
    }
    uint64_t needed = totalBytes(header);
    if (static_cast<uint64_t>(st.st_size) < needed) {
        error = path + ": the sprite file is shorter than its header says (" + describe(header) + " need " +
                std::to_string(needed) + " bytes, it has " + std::to_string(st.st_size) + ")";
        return false;
    }
    // The stream already stands at byte 9, so the header read earlier is put in front and the rest
    // follows it. The decoder then sees one image starting at offset 0.
    std::vector<uint8_t> bytes(head, head + kSprHeaderSize);
    bytes.resize(needed);
    got = std::fread(bytes.data() + kSprHeaderSize, 1, needed - kSprHeaderSize, file.get());
    // The length was checked before, but a read can still fail or the file can shrink in between.
    if (got != needed - kSprHeaderSize) {
        error = path + ": the sprite file could not be read to its end";
        return false;
    }
    return decodeSprFile(path, bytes.data(), bytes.size(), out, error);
}

bool encodeSprFile(const SprFile& sprite, std::string& bytes, std::string& error) {
    // Checked before the count is narrowed to 16 bits, where 65537 frames would turn into 1 and
    // pass checkHeader.
    if (sprite.frames.size() > static_cast<size_t>(kMaxSprFrames)) {
        error = "a sprite file holds at most " + std::to_string(kMaxSprFrames) + " frames";
        return false;
    }
    SprHeader header{static_cast<uint16_t>(sprite.frames.size()), sprite.width, sprite.height};
    if (!checkHeader("sprite", header, error)) {
        return false;
    }
    const size_t pixelCount = static_cast<size_t>(sprite.width) * sprite.height;
    bytes.clear();
    bytes.reserve(totalBytes(header));
    bytes.append(reinterpret_cast<const char*>(sprite.header), 3);
    putU16LE(bytes, header.frameCount);
    putU16LE(bytes, header.width);
    putU16LE(bytes, header.height);
    for (size_t i = 0; i < sprite.frames.size(); ++i) {
        const SprFrame& frame = sprite.frames[i];
        // The append below takes pixelCount bytes from the vector whatever its size, so a shorter
        // frame would be read past its end. On this failure `bytes` already holds the header and
        // the earlier frames; do not use it.
        if (frame.pixels.size() != pixelCount) {
            error = "frame " + std::to_string(i) + " holds " + std::to_string(frame.pixels.size()) +
                    " pixels, the sprite's frames hold " + std::to_string(pixelCount);
            return false;
        }
        putU16LE(bytes, frame.delayMs);
        bytes.append(reinterpret_cast<const char*>(frame.palette), kPaletteBytes);
        bytes.append(reinterpret_cast<const char*>(frame.pixels.data()), pixelCount);
    }
    return true;
}

bool writeSprFile(const std::string& path, const SprFile& sprite, std::string& error) {
    std::string bytes;
    if (!encodeSprFile(sprite, bytes, error)) {
        // The encoder knows no path, so it is put in front of the message here.
        error = path + ": " + error;
        return false;
    }
    if (!writeFileReplacing(path, bytes)) {
        error = path + ": the sprite file cannot be written";
        return false;
    }
    return true;
}

bool readPaletteFile(const std::string& path, uint8_t out[kPaletteBytes], std::string& error) {
    std::string bytes;
    if (!readWholeFile(path, bytes)) {
        error = path + ": the palette file cannot be read";
        return false;
    }
    // The copy below takes a fixed 768 bytes, so the size must match first; `out` stays untouched
    // on failure.
    if (bytes.size() != kPaletteBytes) {
        error = path + ": a palette file holds exactly " + std::to_string(kPaletteBytes) + " bytes, this one " +
                std::to_string(bytes.size());
        return false;
    }
    std::memcpy(out, bytes.data(), kPaletteBytes);
    return true;
}

bool writePaletteFile(const std::string& path, const uint8_t palette[kPaletteBytes], std::string& error) {
    // The explicit length keeps zero bytes, which are common in a palette and would otherwise end
    // the string early.
    if (!writeFileReplacing(path, std::string(reinterpret_cast<const char*>(palette), kPaletteBytes))) {
        error = path + ": the palette file cannot be written";
        return false;
    }
    return true;
}
