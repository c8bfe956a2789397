#pragma once
// The messages between a benchmark of the game's code and bench_libtcod_side, the program that
// runs libtcod on the same work. They are two programs because libtcod brings SDL2 and the game
// SDL 1.2; the benchmark starts the other side with two pipes and the sides take turns, so each
// times its own work while the other waits, and the timings interleave in one run. Each side
// keeps the fastest of a few passes over the same work, so that a moment when the shared machine
// was busy counts against neither.
//
// Every message starts with a command word; all numbers are native 32- and 64-bit integers.
//   kWireFov:    count, size, repeats, passes, then count maps of size x size bytes (1 lets sight
//                through) -> the nanoseconds of the fastest pass over all repeats, then count maps
//                of size x size bytes (1 in view) seen from each map's centre with no radius limit
//   kWirePathMap: width, height, width x height bytes (1 walkable) -> 0
//   kWirePaths:  count, passes, then count x (x0, y0, x1, y1)
//                -> count x (steps or -1 without a path, nanoseconds of the fastest pass)
//   kWireQuit:   nothing back; the other side ends.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// The other side reads descriptor 3 and writes descriptor 4; its standard output stays free.
constexpr int kWireChildIn = 3;
constexpr int kWireChildOut = 4;

enum WireCommand : int32_t { kWireQuit = 0, kWireFov = 1, kWirePathMap = 2, kWirePaths = 3 };

// One end of a pair of pipes. A broken pipe ends the program with a message: a benchmark has
// nothing sensible to do without its other side.
class WireEnd {
public:
    WireEnd(int readFd, int writeFd) : in_(readFd), out_(writeFd) {}

    void bytes(const void* data, size_t size) {
        const char* p = static_cast<const char*>(data);
        while (size > 0) {
            ssize_t n = ::write(out_, p, size);
            if (n <= 0) fail("the other side stopped reading");
            p += n;
            size -= static_cast<size_t>(n);
        }
    }
    void readBytes(void* data, size_t size) {
        char* p = static_cast<char*>(data);
        while (size > 0) {
            ssize_t n = ::read(in_, p, size);
            if (n <= 0) fail("the other side stopped writing");
            p += n;
            size -= static_cast<size_t>(n);
        }
    }
    template <class T>
    void put(T value) {
        bytes(&value, sizeof value);
    }
    template <class T>
    T get() {
        T value;
        readBytes(&value, sizeof value);
        return value;
    }
    void putBytes(const std::vector<uint8_t>& v) { bytes(v.data(), v.size()); }
    std::vector<uint8_t> getBytes(size_t size) {
        std::vector<uint8_t> v(size);
        readBytes(v.data(), size);
        return v;
    }

private:
    [[noreturn]] static void fail(const char* what) {
        std::fprintf(stderr, "benchmark pipe: %s\n", what);
        std::exit(1);
    }
    int in_;
    int out_;
};

// Starts the program at `path` with the pipes on kWireChildIn and kWireChildOut, and returns this
// side's end. Ends the program with a message when it cannot start.
inline WireEnd startWirePeer(const char* path) {
    int toPeer[2], fromPeer[2];
    if (pipe(toPeer) != 0 || pipe(fromPeer) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        std::exit(1);
    }
    if (child == 0) {
        if (dup2(toPeer[0], kWireChildIn) < 0 || dup2(fromPeer[1], kWireChildOut) < 0) _exit(127);
        for (int fd : {toPeer[0], toPeer[1], fromPeer[0], fromPeer[1]}) {
            if (fd != kWireChildIn && fd != kWireChildOut) close(fd);
        }
        execl(path, path, static_cast<char*>(nullptr));
        std::fprintf(stderr, "cannot start %s\n", path);
        _exit(127);
    }
    close(toPeer[0]);
    close(fromPeer[1]);
    return WireEnd(fromPeer[0], toPeer[1]);
}

// Tells the other side to end and waits for it.
inline void stopWirePeer(WireEnd& wire) {
    wire.put<int32_t>(kWireQuit);
    int status = 0;
    wait(&status);
}
