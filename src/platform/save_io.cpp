/*
 * Turns values into save bytes and back. SaveWriter appends to a growing string; SaveReader moves
 * position_ through a buffer it does not own. Reads the inline versions cannot serve end up in
 * readBytes, which reports a short file through fail. The string functions build on both classes
 * and must stay mirror images of each other.
 */
#include "platform/save_io.h"

#include <cstring>

void SaveWriter::writeInt(int32_t value) {
    uint32_t bits = static_cast<uint32_t>(value);
    // Shifts put the low byte first whatever the machine's byte order: 258 is stored as 2, 1, 0,
    // 0.
    char bytes[4] = {static_cast<char>(bits & 0xff), static_cast<char>((bits >> 8) & 0xff),
                     static_cast<char>((bits >> 16) & 0xff), static_cast<char>((bits >> 24) & 0xff)};
    bytes_.append(bytes, 4);
}

void SaveWriter::writeFloat(float value) {
    uint32_t bits;
    // Copies the bit pattern, so the value comes back exactly, without any rounding.
    std::memcpy(&bits, &value, 4);
    writeInt(static_cast<int32_t>(bits));
}

void SaveWriter::writeByte(uint8_t value) { bytes_.push_back(static_cast<char>(value)); }

void SaveWriter::writeBytes(const void* data, size_t size) {
    if (size) bytes_.append(static_cast<const char*>(data), size);
}

SaveReader::SaveReader(const char* data, size_t size) : data_(data), size_(size) {}

void SaveReader::fail(const std::string& message) {
    if (failed_) return;
    failed_ = true;
    error_ = message;
}

bool SaveReader::readBytes(void* out, size_t size) {
    // position_ never passes size_, so the subtraction cannot wrap, whereas position_ + size
    // could.
    if (failed_ || size > size_ - position_) {
        if (!failed_) {
            fail("the save file ends early: " + std::to_string(size) + " bytes wanted at offset " +
                 std::to_string(position_) + " of " + std::to_string(size_));
        }
        // Nothing is consumed: with 2 bytes left and 4 wanted, position_ stays where it is.
        if (size) std::memset(out, 0, size);
        return false;
    }
    if (size) std::memcpy(out, data_ + position_, size);
    position_ += size;
    return true;
}

// readInt comes here only after a failure or with fewer than 4 bytes left, so readBytes fails and
// the result is 0.
int32_t SaveReader::readIntSlow() {
    unsigned char b[4];
    if (!readBytes(b, 4)) return 0;
    uint32_t bits = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    return static_cast<int32_t>(bits);
}

float SaveReader::readFloat() {
    uint32_t bits = static_cast<uint32_t>(readInt());
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

uint8_t SaveReader::readByteSlow() {
    uint8_t value = 0;
    readBytes(&value, 1);
    return value;
}

int SaveReader::refuseCount(int32_t count, const char* what) {
    // A count read after a failure keeps the earlier message.
    if (failed_) return 0;
    fail(std::string("the save file holds an impossible count of ") + what + ": " + std::to_string(count));
    return 0;
}

void writeString(SaveWriter& out, const std::string& text) {
    size_t length = std::strlen(text.c_str());
    if (length > static_cast<size_t>(kMaxSavedStringLength)) length = kMaxSavedStringLength;
    out.writeInt(static_cast<int32_t>(length));
    out.writeBytes(text.data(), length);
}

std::string readString(SaveReader& in) {
    int32_t length = in.readInt();
    if (in.failed()) return std::string();
    // Checked before the string is allocated, so a corrupt length cannot demand a huge block.
    if (length < 0 || length > kMaxSavedStringLength) {
        in.fail("the save file holds a string of " + std::to_string(length) + " bytes (at most " +
                std::to_string(kMaxSavedStringLength) + " are allowed)");
        return std::string();
    }
    std::string text(static_cast<size_t>(length), '\0');
    if (!in.readBytes(text.data(), text.size())) return std::string();
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    return text;
}
