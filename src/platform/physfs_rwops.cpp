/*
 * Lets SDL read, write and seek in PhysicsFS files. The open functions pass a PhysicsFS handle to
 * createPhysfsRWops, which stores it in the stream and installs the four callbacks; these fetch it
 * back with handleOf, so the stream holds no other state. PhysicsFS failures become SDL errors
 * through physfsLastError. Closing a stream also closes its handle. readVirtualFile goes without
 * SDL and works on the handle directly.
 */
#include "platform/physfs_rwops.h"

#include <climits>

namespace {

PHYSFS_File* handleOf(SDL_RWops* rw) { return static_cast<PHYSFS_File*>(rw->hidden.unknown.data1); }

int physfsRWopsSeek(SDL_RWops* rw, int offset, int whence) {
    PHYSFS_File* handle = handleOf(rw);
    PHYSFS_sint64 position = 0;
    if (whence == RW_SEEK_SET) {
        position = offset;
    } else if (whence == RW_SEEK_CUR) {
        // PhysicsFS seeks only to absolute positions, so a relative move starts from the current
        // one.
        PHYSFS_sint64 current = PHYSFS_tell(handle);
        if (current == -1) {
            SDL_SetError("Can't find position in file: %s", physfsLastError());
            return -1;
        }
        if (current > INT_MAX) {
            SDL_SetError("Can't fit current file position in an int!");
            return -1;
        }
        // A zero offset merely asks for the position, so it is answered without a seek.
        if (offset == 0) {
            return static_cast<int>(current);
        }
        position = current + offset;
    } else if (whence == RW_SEEK_END) {
        PHYSFS_sint64 length = PHYSFS_fileLength(handle);
        if (length == -1) {
            SDL_SetError("Can't find end of file: %s", physfsLastError());
            return -1;
        }
        if (length > INT_MAX) {
            SDL_SetError("Can't fit end-of-file position in an int!");
            return -1;
        }
        // Offsets count from the end: length 100 with offset -8 gives position 92.
        position = length + offset;
    } else {
        SDL_SetError("Invalid 'whence' parameter.");
        return -1;
    }
    // PHYSFS_seek takes an unsigned position, so a negative one would turn into a huge value.
    if (position < 0) {
        SDL_SetError("Attempt to seek past start of file.");
        return -1;
    }
    // The sum is 64-bit and has not wrapped by now, but SDL gets the new position back as an int.
    if (position > INT_MAX) {
        SDL_SetError("Can't fit current file position in an int!");
        return -1;
    }
    if (!PHYSFS_seek(handle, static_cast<PHYSFS_uint64>(position))) {
        SDL_SetError("PhysicsFS error: %s", physfsLastError());
        return -1;
    }
    return static_cast<int>(position);
}

int physfsRWopsRead(SDL_RWops* rw, void* buffer, int size, int count) {
    // Also keeps the division by size further down from dividing by zero.
    if (size <= 0 || count <= 0) {
        return 0;
    }
    PHYSFS_File* handle = handleOf(rw);
    // Both factors are widened first, so the product cannot overflow an int.
    PHYSFS_uint64 wanted = static_cast<PHYSFS_uint64>(size) * static_cast<PHYSFS_uint64>(count);
    PHYSFS_sint64 got = PHYSFS_readBytes(handle, buffer, wanted);
    if (got < 0) {
        SDL_SetError("PhysicsFS error: %s", physfsLastError());
        return 0;
    }
    // Only whole objects count: 10 bytes read with size 4 return 2, though the file position has
    // moved by all 10.
    PHYSFS_sint64 objects = got / size;
    // Running into the end of the file is a normal short read; one that stops earlier also sets an
    // error.
    if (objects < count && !PHYSFS_eof(handle)) {
        SDL_SetError("PhysicsFS error: %s", physfsLastError());
    }
    return static_cast<int>(objects);
}

int physfsRWopsWrite(SDL_RWops* rw, const void* buffer, int size, int count) {
    if (size <= 0 || count <= 0) {
        return 0;
    }
    PHYSFS_sint64 written = PHYSFS_writeBytes(handleOf(rw), buffer,
                                              static_cast<PHYSFS_uint64>(size) * static_cast<PHYSFS_uint64>(count));
    if (written < 0) {
        SDL_SetError("PhysicsFS error: %s", physfsLastError());
        return 0;
    }
    if (written / size < count) {
        SDL_SetError("PhysicsFS error: %s", physfsLastError());
    }
    return static_cast<int>(written / size);
}

int physfsRWopsClose(SDL_RWops* rw) {
    if (!PHYSFS_close(handleOf(rw))) {
        SDL_SetError("PhysicsFS error: %s", physfsLastError());
        return -1;
    }
    // Freed only once the handle is closed: a failed close returns above with the stream still
    // allocated.
    SDL_FreeRW(rw);
    return 0;
}

SDL_RWops* createPhysfsRWops(PHYSFS_File* handle) {
    if (!handle) {
        SDL_SetError("PhysicsFS error: %s", physfsLastError());
        return nullptr;
    }
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        return nullptr;
    }
    rw->seek = physfsRWopsSeek;
    rw->read = physfsRWopsRead;
    rw->write = physfsRWopsWrite;
    rw->close = physfsRWopsClose;
    rw->hidden.unknown.data1 = handle;
    return rw;
}

}  // namespace

const char* physfsLastError() {
    // PhysicsFS clears its error code when it is read, so a second call straight after this one
    // returns "".
    PHYSFS_ErrorCode code = PHYSFS_getLastErrorCode();
    if (code == PHYSFS_ERR_OK) {
        return "";
    }
    const char* text = PHYSFS_getErrorByCode(code);
    return text ? text : "";
}

extern "C" {

SDL_RWops* PHYSFSRWOPS_makeRWops(PHYSFS_File* handle) {
    if (!handle) {
        SDL_SetError("NULL pointer passed to PHYSFSRWOPS_makeRWops().");
        return nullptr;
    }
    return createPhysfsRWops(handle);
}

SDL_RWops* PHYSFSRWOPS_openRead(const char* path) { return createPhysfsRWops(openVirtualFile(path)); }

SDL_RWops* PHYSFSRWOPS_openWrite(const char* path) { return createPhysfsRWops(PHYSFS_openWrite(path)); }

SDL_RWops* PHYSFSRWOPS_openAppend(const char* path) { return createPhysfsRWops(PHYSFS_openAppend(path)); }
}

PHYSFS_File* openVirtualFile(const char* path) { return PHYSFS_isInit() ? PHYSFS_openRead(path) : nullptr; }

bool readVirtualFile(const std::string& path, std::string& bytes) {
    PHYSFS_File* file = openVirtualFile(path.c_str());
    if (!file) {
        return false;
    }
    PHYSFS_sint64 length = PHYSFS_fileLength(file);
    // The length is -1 when PhysicsFS cannot tell it; cast to size_t, that would ask for an
    // enormous string.
    bool ok = length >= 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(length));
        // A short read counts as failure, and `bytes` then keeps its new length with incomplete
        // contents. An empty file succeeds with an empty string.
        ok = PHYSFS_readBytes(file, &bytes[0], static_cast<PHYSFS_uint64>(length)) == length;
    }
    PHYSFS_close(file);
    return ok;
}
