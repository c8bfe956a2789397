#pragma once
// Reading a per-user file with the refusal reported in the log. Apart from file_util, which the
// asset generator links alone.

#include "platform/file_util.h"

#include <cstddef>
#include <string>

// readUserFile for an owner that writes the file back later, reporting a refusal once, naming the
// file: the owner must then keep the file as it is and write nothing.
UserFileRead readUserFileReporting(const std::string& path, size_t maxBytes, std::string& bytes);
