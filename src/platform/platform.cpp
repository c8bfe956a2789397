#include "platform/platform.h"

#include "platform/physfs_rwops.h"

#include <SDL_image.h>
#include <physfs.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string documentsFolder() {
    const char* xdg = std::getenv("XDG_DOCUMENTS_DIR");
    if (xdg && *xdg) {
        return xdg;
    }
    const char* home = std::getenv("HOME");
    if (home && *home) {
        return std::string(home) + "/Documents";
    }
    return "";
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p: true when the folder exists afterwards.
bool makeFolders(const std::string& path) {
    if (path.empty() || isDirectory(path)) {
        return isDirectory(path);
    }
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash))) {
        return false;
    }
    return mkdir(path.c_str(), 0755) == 0 || (errno == EEXIST && isDirectory(path));
}

}  // namespace

std::string getSaveFolder() {
    std::string documents = documentsFolder();
    if (documents.empty()) {
        return "";
    }
    std::string folder = documents + "/Korreth/Murkdelve";
    if (!makeFolders(folder)) {
        return "";
    }
    return folder + "/";
}

std::string dataPath(std::string name) { return name; }

bool isSafeDataPath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\0') != std::string::npos ||
        path.find('\\') != std::string::npos) {
        return false;
    }
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (path.compare(start, slash - start, "..") == 0) {
            return false;
        }
        start = slash + 1;
    }
    return true;
}

bool isTruncatedPng(const void* data, size_t size) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    if (size < 8 || std::memcmp(bytes, kSignature, 8) != 0) {
        return false;
    }
    size_t at = 8;
    // Each chunk: a 4-byte length, a 4-byte type, the data, a 4-byte CRC.
    while (size - at >= 12) {
        const uint64_t length =
            (uint64_t(bytes[at]) << 24) | (uint64_t(bytes[at + 1]) << 16) | (uint64_t(bytes[at + 2]) << 8) | bytes[at + 3];
        if (length > size - at - 12) {
            return true;
        }
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) {
            return false;
        }
        at += 12 + length;
    }
    return true;
}

SDL_Surface* loadImage(const char* path) {
    std::string bytes;
    if (!readVirtualFile(path, bytes)) {
        SDL_SetError("%s: the picture cannot be read: %s", path, physfsLastError());
        return nullptr;
    }
    // The whole file is looked at first: a PNG cut short would make the decoder loop.
    if (bytes.size() > INT_MAX || isTruncatedPng(bytes.data(), bytes.size())) {
        SDL_SetError("%s: the picture is cut short", path);
        return nullptr;
    }
    return IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
}

int blitSurface(SDL_Surface* src, SDL_Rect* srcRect, SDL_Surface* dst, SDL_Rect* dstRect) {
    return SDL_UpperBlit(src, srcRect, dst, dstRect);
}

void blitImageAt(SDL_Surface* image, SDL_Surface* target, int x, int y) {
    if (!image || !target) return;
    SDL_Rect dst = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    blitSurface(image, nullptr, target, &dst);
}

int deleteFile(const char* path) { return std::remove(path) == 0 ? 1 : 0; }

bool mountDataFolder(const char* folder) { return PHYSFS_mount(folder, "/", 0) != 0; }
