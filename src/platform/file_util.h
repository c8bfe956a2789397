#pragma once
// Small file helpers shared by everything that writes or reads per-user state.

#include <string>

// Writes the bytes to a temporary file beside `path`, flushes it to disk and renames it over
// `path`, so a crash or a full disk leaves either the old file or the new one, never a torn one.
bool writeFileReplacing(const std::string& path, const std::string& bytes);
// Reads a whole file; false when it cannot be opened or read.
bool readWholeFile(const std::string& path, std::string& bytes);
bool fileExists(const std::string& path);
