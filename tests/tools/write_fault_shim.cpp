// Test helper, loaded with LD_PRELOAD: makes the disk fail for one file, as a full or failing disk
// would. Chosen by the environment:
//   BODRO_FAULT_FILE   name of the file (its last path component); any name starting with it is hit,
//                      so the temporary sibling "save.json.tmp-XXXXXX" counts as save.json
//   BODRO_FAULT_OP     write | fsync | rename
//   BODRO_FAULT_AT     for write: the byte offset where the disk is full; the bytes before it are
//                      written (a short write), every later write fails
//   BODRO_FAULT_ERRNO  the error number (ENOSPC unless told)
// Each failure it causes is announced on stderr as "[fault] OP failed at OFFSET", so a test can
// tell that the fault was met.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* setting(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

bool op_is(const char* op) {
    const char* chosen = setting("BODRO_FAULT_OP");
    return chosen && std::strcmp(chosen, op) == 0;
}

bool name_hit(const char* path) {
    const char* file = setting("BODRO_FAULT_FILE");
    if (!file || !path) return false;
    const char* slash = std::strrchr(path, '/');
    const char* base = slash ? slash + 1 : path;
    return std::strncmp(base, file, std::strlen(file)) == 0;
}

bool fd_hit(int fd) {
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return false;
    path[n] = '\0';
    return name_hit(path);
}

int fault_errno() {
    const char* value = setting("BODRO_FAULT_ERRNO");
    return value ? std::atoi(value) : ENOSPC;
}

template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void announce(const char* op, long long offset) {
    char line[96];
    const int n = std::snprintf(line, sizeof line, "[fault] %s failed at %lld\n", op, offset);
    static auto real_write = real<ssize_t (*)(int, const void*, size_t)>("write");
    real_write(2, line, static_cast<size_t>(n));
}

int fail_sync(const char* op, int fd) {
    announce(op, lseek(fd, 0, SEEK_CUR));
    errno = fault_errno();
    return -1;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
    static auto real_write = real<ssize_t (*)(int, const void*, size_t)>("write");
    if (fd > 2 && op_is("write") && fd_hit(fd)) {
        const off_t at = static_cast<off_t>(std::atoll(setting("BODRO_FAULT_AT") ? setting("BODRO_FAULT_AT") : "0"));
        const off_t pos = lseek(fd, 0, SEEK_CUR);
        if (pos >= 0 && pos + static_cast<off_t>(size) > at) {
            if (pos < at) return real_write(fd, data, static_cast<size_t>(at - pos));
            announce("write", pos);
            errno = fault_errno();
            return -1;
        }
    }
    return real_write(fd, data, size);
}

int fsync(int fd) {
    static auto real_fsync = real<int (*)(int)>("fsync");
    if (op_is("fsync") && fd_hit(fd)) return fail_sync("fsync", fd);
    return real_fsync(fd);
}

int fdatasync(int fd) {
    static auto real_fdatasync = real<int (*)(int)>("fdatasync");
    if (op_is("fsync") && fd_hit(fd)) return fail_sync("fdatasync", fd);
    return real_fdatasync(fd);
}

int rename(const char* from, const char* to) {
    static auto real_rename = real<int (*)(const char*, const char*)>("rename");
    if (op_is("rename") && name_hit(to)) {
        announce("rename", 0);
        errno = fault_errno();
        return -1;
    }
    return real_rename(from, to);
}

}  // extern "C"
