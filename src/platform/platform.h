#pragma once
// Everything the game needs of the operating system: where per-user files live, how a resource
// name becomes a path, images through the virtual file system, the one blit and file deletion
// (message boxes are in message_box.h). Every other part reaches the platform only through here.

#include <SDL.h>

#include <cstddef>
#include <string>

// The per-user folder ($XDG_DOCUMENTS_DIR, else $HOME/Documents, then "Korreth/Murkdelve"),
// created on demand and ending in '/'; "" when it cannot be had, so files fall into the
// working folder.
std::string getSaveFolder();
// The one place where a data-folder prefix would go; returns the name unchanged.
std::string dataPath(std::string name);
// Whether a picture path read from a save file may be opened: a non-empty relative path inside
// the data folder, with no ".." part, no backslash and no NUL. Every path a save file names
// passes through here before it is loaded, so a crafted save cannot open arbitrary files.
bool isSafeDataPath(const std::string& path);
// Decodes an image through a stream over the virtual file system; null when missing, undecodable or a
// PNG cut short. The caller owns the surface.
SDL_Surface* loadImage(const char* path);
// True when the bytes start like a PNG but a chunk runs past their end before the closing IEND
// chunk. The image library does not notice a short read and would loop on such a file.
bool isTruncatedPng(const void* data, size_t size);
// The same for a stream of `size` bytes, read by its chunk headers alone and left at its start.
bool isTruncatedPngStream(SDL_RWops* stream, int size);
int blitSurface(SDL_Surface* src, SDL_Rect* srcRect, SDL_Surface* dst, SDL_Rect* dstRect);
// Blits the whole picture at (x, y); nothing for a null picture or target.
void blitImageAt(SDL_Surface* image, SDL_Surface* target, int x, int y);
// Non-zero on success.
int deleteFile(const char* path);

// Mounts a real folder at "/" of the virtual file system, in front of the search path.
bool mountDataFolder(const char* folder);
