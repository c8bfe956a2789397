#include "support/fixture_art.h"

#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace testsupport {

void useFixtureUi(const GameWorkingFolder& folder) {
    unlink(folder.file("ui").c_str());
    mkdir(folder.file("ui").c_str(), 0755);
}

void writeFixturePicture(const std::string& path, int width, int height, Uint32 rgb) {
    writeFixturePicture(path, width, height, rgb, 0, rgb);
}

void writeFixturePicture(const std::string& path, int width, int height, Uint32 rgb, int leftColumns, Uint32 leftRgb) {
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0755);
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < pixels.size(); i += 3) {
        const Uint32 colour = static_cast<int>(i / 3 % width) < leftColumns ? leftRgb : rgb;
        pixels[i] = static_cast<unsigned char>(colour >> 16);
        pixels[i + 1] = static_cast<unsigned char>(colour >> 8);
        pixels[i + 2] = static_cast<unsigned char>(colour);
    }
    if (!stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3)) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace testsupport
