#include "platform/file_util.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kTemporaryNameTries = 100;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting whether the close succeeded.
    bool close() {
        int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

const char* const kTemporaryMark = ".tmp-";

// A name no one can guess beforehand: the process, the time and a counter.
std::string temporaryNameFor(const std::string& path, unsigned attempt) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "%s%ld-%lx-%u", kTemporaryMark, static_cast<long>(getpid()),
                  static_cast<unsigned long>(now.tv_nsec) ^ static_cast<unsigned long>(now.tv_sec), attempt);
    return path + suffix;
}

// Creates a new file beside `path` that did not exist before (never a link's target).
int createTemporaryBeside(const std::string& path, std::string& temporary) {
    for (unsigned attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        temporary = temporaryNameFor(path, attempt);
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Advances past one or more characters of `accepted` at `p`; null when there is none.
const char* skipRun(const char* p, const char* accepted) {
    const char* start = p;
    while (*p && std::strchr(accepted, *p)) ++p;
    return p == start ? nullptr : p;
}

// The process of a name temporaryNameFor made ("<file>.tmp-<pid>-<hex>-<counter>"); 0 for any
// other name.
long temporaryOwner(const std::string& name) {
    const size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0) return 0;
    const char* pid = name.c_str() + mark + std::strlen(kTemporaryMark);
    const char* p = skipRun(pid, "0123456789");
    // A process number has at most ten digits.
    if (!p || p - pid > 10 || *p != '-') return 0;
    const long owner = std::strtol(pid, nullptr, 10);
    p = skipRun(p + 1, "0123456789abcdef");
    if (!p || *p != '-') return 0;
    p = skipRun(p + 1, "0123456789");
    return p && *p == '\0' ? owner : 0;
}

// A process that no longer runs cannot be writing its temporary any more. One that runs under
// another user still answers (EPERM).
bool processEnded(long pid) { return pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename reaches the disk only once the folder holding it is flushed.
bool syncFolderOf(const std::string& path) {
    FileDescriptor folder(open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return false;
    // Some file systems cannot flush a folder; the rename is then as durable as they make it.
    return fsync(folder.get()) == 0 || errno == EINVAL;
}

}  // namespace

bool writeFileReplacing(const std::string& path, const std::string& bytes) {
    std::string temporary;
    FileDescriptor file(createTemporaryBeside(path, temporary));
    if (file.get() < 0) {
        return false;
    }
    bool ok = writeAll(file.get(), bytes) && fsync(file.get()) == 0;
    ok = file.close() && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return syncFolderOf(path);
}

int removeOrphanTemporaries(const std::string& folder) {
    const std::string base = folder.empty() ? "." : folder;
    DIR* dir = opendir(base.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (!processEnded(temporaryOwner(name))) continue;
        // Only a plain file: a link or a folder of that name is not ours.
        struct stat st;
        if (fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (unlinkat(dirfd(dir), name.c_str(), 0) == 0) ++removed;
    }
    closedir(dir);
    return removed;
}

bool readWholeFile(const std::string& path, std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    bytes.clear();
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, n);
    }
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool fileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

UserFileRead readUserFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string& error) {
    bytes.clear();
    // Not blocking: a pipe planted at the path must not hang the game.
    FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == ENOENT) return UserFileRead::Missing;
        error = path + " cannot be opened: " + std::strerror(errno);
        return UserFileRead::Refused;
    }
    struct stat st;
    if (fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + " is not a regular file";
        return UserFileRead::Refused;
    }
    const std::string tooLarge = path + " is larger than the " + std::to_string(maxBytes) + " bytes it may hold";
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = tooLarge;
        return UserFileRead::Refused;
    }
    // One byte more than allowed tells a file that grew since fstat.
    bytes.resize(maxBytes + 1);
    size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = read(file.get(), &bytes[got], bytes.size() - got);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = path + " cannot be read: " + std::strerror(errno);
            bytes.clear();
            return UserFileRead::Refused;
        }
        got += static_cast<size_t>(n);
    }
    if (got > maxBytes) {
        error = tooLarge;
        bytes.clear();
        return UserFileRead::Refused;
    }
    bytes.resize(got);
    return UserFileRead::Read;
}
