#pragma once
// Small file helpers shared by everything that writes or reads per-user state.

#include <cstddef>
#include <string>

// Writes the bytes to a new temporary file beside `path` (a unique name, created exclusively, so
// no planted link or existing file is ever written through), flushes it to disk, renames it over
// `path` and flushes the folder, so a crash or a full disk leaves either the old file or the new
// one, never a torn one. False when any step fails; the old file then stays.
bool writeFileReplacing(const std::string& path, const std::string& bytes);
// Removes from `folder` ("" is the working folder) the temporaries writeFileReplacing left when
// its process was killed between writing and renaming: plain files named "<file>.tmp-<process>-
// <hex>-<number>" whose process no longer runs. Nothing else is touched. Returns how many went.
int removeOrphanTemporaries(const std::string& folder);
// Reads a whole file; false when it cannot be opened or read.
bool readWholeFile(const std::string& path, std::string& bytes);
bool fileExists(const std::string& path);

enum class UserFileRead {
    Missing,  // nothing at the path
    Read,     // `bytes` holds the whole file
    Refused,  // something is there that must not be read, nor replaced: `error` says why
};

// Reads a file the player keeps (configuration, achievements, last choices). Only a regular file
// of at most `maxBytes` is read; a folder, a pipe, a device, a larger file or one that cannot be
// read is refused without blocking, and its owner then keeps it as it is for the run.
UserFileRead readUserFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string& error);
