/*
 * Passes readUserFile's result and bytes through unchanged, and logs its error text only when the
 * result is Refused.
 */
#include "platform/user_file.h"

#include "platform/log.h"

UserFileRead readUserFileReporting(const std::string& path, size_t maxBytes, std::string& bytes) {
    std::string error;
    const UserFileRead result = readUserFile(path, maxBytes, bytes, error);
    if (result == UserFileRead::Refused) logLine(error + "; the game keeps it as it is and will not write it");
    return result;
}
