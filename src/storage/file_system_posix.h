#pragma once

#include <sys/types.h>

#include <memory>

#include "storage/file_system.h"

namespace plotwright::storage {

// The system calls the POSIX file system makes, replaceable so tests can make any one of them
// fail or come up short.
struct PosixCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*read)(int fd, void* buffer, size_t size);
    ssize_t (*write)(int fd, const void* buffer, size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
    int (*mkdir)(const char* path, mode_t mode);

    static PosixCalls system();
};

std::shared_ptr<FileSystem> posixFileSystem(PosixCalls calls = PosixCalls::system());

}  // namespace plotwright::storage
