#pragma once

#include "files/file_system.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <memory>
#include <set>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

inline QByteArray read_all(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

inline void write_all(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

inline std::set<std::string> entries(const QString& dir)
{
    std::set<std::string> out;
    for (const QString& name :
         QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        out.insert(name.toStdString());
    return out;
}

inline constexpr uid_t kNobody = 65534;

// A file system that refuses what a test sets, and otherwise does what the real one does. Every
// field is cleared by Reset.
struct RefusingFileSystem {
    // Every write or reservation that reaches past write_after bytes of the file.
    static inline int write = 0;
    static inline qint64 write_after = 0;
    static inline int unnamed = 0;
    static inline int create = 0;
    static inline int fchmod = 0;
    static inline int fchown = 0;
    static inline int rename = 0;
    static inline qint64 written = 0;

    static void Reset() { write = unnamed = create = fchmod = fchown = rename = 0, write_after = written = 0; }
    static const TFileSystem& Table();
};

inline const TFileSystem& RefusingFileSystem::Table()
{
    using R = RefusingFileSystem;
    static const TFileSystem table = {
        [](const char* path, int flags, mode_t mode) {
            const int refused = (flags & O_TMPFILE) == O_TMPFILE ? R::unnamed : flags & O_CREAT ? R::create : 0;
            return refused ? (errno = refused, -1) : TFileSystem::Real.open(path, flags, mode);
        },
        [](int fd, const void* data, size_t size) -> ssize_t {
            if (R::write && R::written + qint64(size) > R::write_after)
                size = size_t(std::max<qint64>(R::write_after - R::written, 0));
            if (R::write && size == 0)
                return errno = R::write, -1;
            const ssize_t n = TFileSystem::Real.write(fd, data, size);
            R::written += std::max<ssize_t>(n, 0);
            return n;
        },
        [](int fd, const void* data, size_t size, off_t at) -> ssize_t {
            if (R::write && at + qint64(size) > R::write_after)
                return errno = R::write, -1;
            return TFileSystem::Real.pwrite(fd, data, size, at);
        },
        [](int fd, int mode, off_t at, off_t size) {
            if (R::write && at + size > R::write_after)
                return errno = R::write, -1;
            return TFileSystem::Real.fallocate(fd, mode, at, size);
        },
        TFileSystem::Real.ftruncate,
        [](int fd, mode_t mode) { return R::fchmod ? (errno = R::fchmod, -1) : TFileSystem::Real.fchmod(fd, mode); },
        [](int fd, uid_t owner, gid_t group) {
            return R::fchown ? (errno = R::fchown, -1) : TFileSystem::Real.fchown(fd, owner, group);
        },
        TFileSystem::Real.linkat,
        [](const char* from, const char* to) {
            return R::rename ? (errno = R::rename, -1) : TFileSystem::Real.rename(from, to);
        },
        TFileSystem::Real.close,
    };
    return table;
}

// How a save ends in a child process: what the save threw ("" when it saved), or how the
// process itself ended when it did not get that far.
struct ChildEnd {
    bool exited = false;
    int signal = 0;
    std::string thrown;
};

// Runs body in a child process, as the user nobody when we are root (a plain user meets the
// same refusals as itself), with the file size limit in bytes when one is given.
inline ChildEnd in_child(const std::function<void()>& body, bool as_user, rlim_t file_limit = RLIM_INFINITY)
{
    int out[2];
    if (::pipe(out) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        bool ready = true;
        if (as_user && ::geteuid() == 0)
            ready = ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
        if (file_limit != RLIM_INFINITY) {
            const rlimit limit{file_limit, file_limit};
            ready = ready && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
        std::string thrown = ready ? "" : "(child not set up)";
        if (ready) {
            try {
                body();
            } catch (const std::exception& e) {
                thrown = std::string("!") + e.what();
            }
        }
        (void)!::write(out[1], thrown.data(), thrown.size());
        ::_exit(0);
    }
    ::close(out[1]);
    ChildEnd end;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        end.thrown.append(buffer, std::size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    end.exited = WIFEXITED(status);
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    if (!end.thrown.empty() && end.thrown[0] == '!')
        end.thrown.erase(0, 1);
    return end;
}

// A small tmpfs where root may mount one; otherwise the device fills up through the test seam.
class FullDevice {
public:
    explicit FullDevice(const QString& where) : path_(QFile::encodeName(where))
    {
        ::mkdir(path_.constData(), 0777);
        mounted_ = ::mount("tmpfs", path_.constData(), "tmpfs", 0, "size=1m,mode=0777") == 0;
        if (!mounted_)
            RefusingFileSystem::write = ENOSPC, RefusingFileSystem::write_after = 512 * 1024;
    }
    ~FullDevice()
    {
        if (mounted_)
            ::umount2(path_.constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }

private:
    QByteArray path_;
    bool mounted_ = false;
};
