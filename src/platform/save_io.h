#pragma once
// The primitives of the save format: 32-bit little-endian integers, IEEE floats and single bytes
// written raw, strings as a 4-byte length and their bytes. Records carry no tags or lengths, so
// each loader reads exactly what its save wrote.
//
// A save file is outside input: every read is checked. The first failed read (a short file, an
// over-long string, an absurd count, an unknown object type) marks the reader failed with a
// message; from then on reads return zeroes and consume nothing, so every loop over a count ends
// and the loader reports the message once it returns.

#include <cstddef>
#include <cstdint>
#include <string>

class SaveWriter {
public:
    void writeInt(int32_t value);
    void writeFloat(float value);
    void writeByte(uint8_t value);
    void writeBytes(const void* data, size_t size);
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

class SaveReader {
public:
    // Reads from bytes that must outlive the reader.
    SaveReader(const char* data, size_t size);
    explicit SaveReader(const std::string& bytes) : SaveReader(bytes.data(), bytes.size()) {}

    // A level's record is thousands of small reads: the plain case is kept inline.
    int32_t readInt() {
        if (failed_ || size_ - position_ < 4) return readIntSlow();
        const unsigned char* b = reinterpret_cast<const unsigned char*>(data_ + position_);
        position_ += 4;
        return static_cast<int32_t>(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) |
                                    (uint32_t(b[3]) << 24));
    }
    float readFloat();
    uint8_t readByte() {
        if (failed_ || position_ >= size_) return readByteSlow();
        return static_cast<uint8_t>(data_[position_++]);
    }
    // Fills `size` bytes, zeroes when the read fails.
    bool readBytes(void* out, size_t size);
    // A count of records that follow: fails the load when it is negative or above `most`.
    int readCount(int most, const char* what) {
        const int32_t count = readInt();
        if (!failed_ && count >= 0 && count <= most) return count;
        return refuseCount(count, what);
    }

    // Marks the load failed; the first message is the one kept.
    void fail(const std::string& message);
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    size_t position() const { return position_; }
    bool atEnd() const { return position_ == size_; }

private:
    int32_t readIntSlow();
    uint8_t readByteSlow();
    // Zero for a count read after a failure; else fails the load for the impossible count.
    int refuseCount(int32_t count, const char* what);

    const char* data_;
    size_t size_;
    size_t position_ = 0;
    bool failed_ = false;
    std::string error_;
};

// The longest string a save file may hold.
constexpr int kMaxSavedStringLength = 4095;

// Writes the string up to its first NUL (and at most kMaxSavedStringLength bytes, so that what
// is written can always be read back).
void writeString(SaveWriter& out, const std::string& text);
// Reads a string written by writeString; the result ends at its first NUL. A stored length
// outside 0..kMaxSavedStringLength fails the load.
std::string readString(SaveReader& in);
