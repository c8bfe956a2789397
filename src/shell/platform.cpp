/*
 * Finds the save folder, loads pictures and wraps a few library and file calls. getSaveFolder()
 * builds on documentsFolder() and has makeFolders() create what is missing; an empty result means
 * there is no folder to save in. Pictures are read through the PhysicsFS search path, so
 * loadImage() depends on earlier mounts.
 */
#include "shell/platform.h"

#include "shell/log.h"
#include "shell/physfs_rwops.h"

#include <SDL_image.h>
#include <physfs.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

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
    // Parents come first, since mkdir makes one level only: /a/b/c recurses to /a, where the slash
    // at position 0 stops it.
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash))) {
        return false;
    }
    // EEXIST is still a success if the folder appeared after the check above.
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

SDL_Surface* loadImage(const char* path) {
    SDL_RWops* stream = PHYSFSRWOPS_makeRWops(PHYSFS_openRead(path));
    if (!stream) {
        return nullptr;
    }
    // The 1 makes SDL_image close the stream, even when loading fails.
    return IMG_Load_RW(stream, 1);
}

int blitSurface(SDL_Surface* src, SDL_Rect* srcRect, SDL_Surface* dst, SDL_Rect* dstRect) {
    return SDL_UpperBlit(src, srcRect, dst, dstRect);
}

void messageBox(const std::string& caption, const std::string& text) { logLine(caption + ": " + text); }

void errorBox(std::string text) { messageBox("An error!", text); }

int deleteFile(const char* path) { return std::remove(path) == 0 ? 1 : 0; }

// The 0 puts this folder ahead of those already mounted, so its files win over others of the same
// name.
bool mountDataFolder(const char* folder) { return PHYSFS_mount(folder, "/", 0) != 0; }
