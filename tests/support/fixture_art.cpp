#include "support/fixture_art.h"

#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace testsupport {

void useFixtureUi(const GameWorkingFolder& folder) {
    // The working folder mirrors the built one as a tree of links: drop the whole interface
    // folder so only the test's own fixtures are found there.
    removeTree(folder.file("ui"));
    mkdir(folder.file("ui").c_str(), 0755);
    // The toolkits' windows cannot start without theirs.
    mirrorTree(builtDataFolder() + "/ui/crafting", folder.file("ui/crafting"));
}

void writeFixturePicture(const std::string& path, int width, int height, Uint32 rgb) {
    writeFixturePicture(path, width, height, rgb, 0, rgb);
}

void writeFixturePicture(const std::string& path, int width, int height, Uint32 rgb, int leftColumns, Uint32 leftRgb) {
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0755);
    }
    // The working folder's files are hard links into the build's data folder: replace the link,
    // never write through it, or the fixture would overwrite the built picture.
    unlink(path.c_str());
    // Opaque pictures have no alpha channel: SDL's alpha blend is not exact even at full alpha.
    const int channels = leftColumns > 0 && leftRgb == kFixtureClear ? 4 : 3;
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * channels);
    for (size_t i = 0; i < pixels.size(); i += channels) {
        const Uint32 colour = static_cast<int>(i / channels % width) < leftColumns ? leftRgb : rgb;
        pixels[i] = static_cast<unsigned char>(colour >> 16);
        pixels[i + 1] = static_cast<unsigned char>(colour >> 8);
        pixels[i + 2] = static_cast<unsigned char>(colour);
        if (channels == 4) pixels[i + 3] = colour == kFixtureClear ? 0 : 255;
    }
    if (!stbi_write_png(path.c_str(), width, height, channels, pixels.data(), width * channels)) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace testsupport
