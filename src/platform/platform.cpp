/*
 * Finds the save folder, vets and loads pictures, and wraps blitting, file deletion and mounting.
 * getSaveFolder builds on documentsFolder and makeFolders, and a failure in either comes out as an
 * empty string. loadImage opens a virtual file, wraps it in an SDL stream, lets
 * isTruncatedPngStream walk its chunks and only then passes it to SDL_image. Saving and deleting
 * use real paths, pictures use virtual ones.
 */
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
    // A variable that is set but empty counts as not set.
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
    // Ends the recursion: an empty path gives false, an existing folder true.
    if (path.empty() || isDirectory(path)) {
        return isDirectory(path);
    }
    // Parents are made first. For "/a" the slash is at 0, so the root is not asked for.
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash))) {
        return false;
    }
    // EEXIST covers a folder that appeared since the check above; a plain file of that name still
    // fails.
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
        // Whole parts are compared: "a/../b" is refused at its second part, while "..a" and "a..b"
        // pass.
        if (path.compare(start, slash - start, "..") == 0) {
            return false;
        }
        start = slash + 1;
    }
    return true;
}

bool isTruncatedPngStream(SDL_RWops* stream, int size) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char header[8];
    bool cut = false;
    // Anything shorter than 8 bytes or with another signature returns false, so other picture
    // formats go on to the decoder.
    if (size >= 8 && SDL_RWseek(stream, 0, RW_SEEK_SET) == 0 && SDL_RWread(stream, header, 8, 1) == 1 &&
        std::memcmp(header, kSignature, 8) == 0) {
        cut = true;
        // Each chunk: a 4-byte length, a 4-byte type, the data, a 4-byte CRC. Only the headers are read.
        int64_t at = 8;
        // 12 bytes are a chunk without data. Leaving the loop without having met IEND keeps `cut`
        // true.
        while (size - at >= 12) {
            if (SDL_RWseek(stream, static_cast<int>(at), RW_SEEK_SET) != at || SDL_RWread(stream, header, 8, 1) != 1) break;
            const int64_t length = (int64_t(header[0]) << 24) | (int64_t(header[1]) << 16) | (int64_t(header[2]) << 8) | header[3];
            // With size 100 and a chunk at 8, at most 80 data bytes fit before its CRC.
            if (length > size - at - 12) break;
            if (std::memcmp(header + 4, "IEND", 4) == 0) {
                cut = false;
                break;
            }
            // The first chunk, IHDR, has 13 data bytes, so the second one starts at 8 + 12 + 13 =
            // 33.
            at += 12 + length;
        }
    }
    SDL_RWseek(stream, 0, RW_SEEK_SET);
    return cut;
}

bool isTruncatedPng(const void* data, size_t size) {
    // SDL takes the size as an int; data that cannot be checked is reported as cut.
    if (size > INT_MAX) return true;
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!stream) return true;
    const bool cut = isTruncatedPngStream(stream, static_cast<int>(size));
    SDL_RWclose(stream);
    return cut;
}

SDL_Surface* loadImage(const char* path) {
    PHYSFS_File* file = openVirtualFile(path);
    if (!file) {
        SDL_SetError("%s: the picture cannot be read: %s", path, physfsLastError());
        return nullptr;
    }
    SDL_RWops* stream = PHYSFSRWOPS_makeRWops(file);
    if (!stream) {
        // The failed wrap did not take over the handle. Once it succeeds, closing the stream is
        // what closes the file.
        PHYSFS_close(file);
        return nullptr;
    }
    const int size = SDL_RWseek(stream, 0, RW_SEEK_END);
    if (size < 0) {
        // Copied because SDL_GetError returns SDL's own buffer, which the close or the new message
        // may overwrite.
        std::string why = SDL_GetError();
        SDL_RWclose(stream);
        SDL_SetError("%s: the picture cannot be read: %s", path, why.c_str());
        return nullptr;
    }
    // The chunks are looked at first: a PNG cut short would make the decoder loop.
    if (isTruncatedPngStream(stream, size)) {
        SDL_RWclose(stream);
        SDL_SetError("%s: the picture is cut short", path);
        return nullptr;
    }
    // The 1 makes SDL_image close the stream, and with it the file, whether or not decoding works.
    return IMG_Load_RW(stream, 1);
}

int blitSurface(SDL_Surface* src, SDL_Rect* srcRect, SDL_Surface* dst, SDL_Rect* dstRect) {
    return SDL_UpperBlit(src, srcRect, dst, dstRect);
}

void blitImageAt(SDL_Surface* image, SDL_Surface* target, int x, int y) {
    if (!image || !target) return;
    // SDL takes the size from the source, so width and height stay 0.
    SDL_Rect dst = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    blitSurface(image, nullptr, target, &dst);
}

int deleteFile(const char* path) { return std::remove(path) == 0 ? 1 : 0; }

bool mountDataFolder(const char* folder) { return PHYSFS_mount(folder, "/", 0) != 0; }
