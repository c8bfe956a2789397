#pragma once
// An SDL read stream over a file of the virtual file system, so SDL_image can decode from it;
// and a whole file of it read at once.

#include <SDL.h>
#include <physfs.h>

#include <string>

extern "C" {
// Wraps an open handle; null (with an SDL error) for a null handle.
SDL_RWops* PHYSFSRWOPS_makeRWops(PHYSFS_File* handle);
SDL_RWops* PHYSFSRWOPS_openRead(const char* path);
SDL_RWops* PHYSFSRWOPS_openWrite(const char* path);
SDL_RWops* PHYSFSRWOPS_openAppend(const char* path);
}

// Opens a file of the virtual file system for reading; null when it is missing, unreadable or the
// file system has not started (the library itself reads uninitialised state then).
PHYSFS_File* openVirtualFile(const char* path);
// The message of the virtual file system's last error ("" when there is none).
const char* physfsLastError();
// Reads a whole file of the virtual file system; false when it is missing or unreadable.
bool readVirtualFile(const std::string& path, std::string& bytes);
