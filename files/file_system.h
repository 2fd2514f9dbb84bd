#pragma once

#include "base/text.h"

#include <QByteArray>

#include <sys/types.h>

// The system calls that write a file, as a table: a writer makes them through the real ones,
// and a test hands it a table of its own to refuse a step as a disk or a file system would.
struct TFileSystem {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, size_t size);
    ssize_t (*pwrite)(int fd, const void* data, size_t size, off_t at);
    int (*fallocate)(int fd, int mode, off_t at, off_t size);
    int (*ftruncate)(int fd, off_t size);
    int (*fchmod)(int fd, mode_t mode);
    int (*fchown)(int fd, uid_t owner, gid_t group);
    int (*linkat)(int from_folder, const char* from, int to_folder, const char* to, int flags);
    int (*rename)(const char* from, const char* to);
    int (*close)(int fd);

    static const TFileSystem Real;

    // Why the system refused, in the program's language.
    static String Cause(int error);
    // The folder a path names a file in: "." for a bare name.
    static QByteArray FolderOf(const QByteArray& path);
    // The longest name the folder takes, in bytes.
    static long LongestName(const QByteArray& folder);
    // Whether the last part of the path is a name its folder takes.
    static bool NameFits(const QByteArray& path);
};
