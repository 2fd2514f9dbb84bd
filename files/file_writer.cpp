#include "files/file_writer.h"

#include "base/ein_out_error.h"
#include "files/temporary_names.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file a chain of links ends at; the name itself when it is no link. A chain that does not
// end is left to the system to refuse.
QString followed(const QString& name)
{
    QString path = name;
    for (int depth = 0; depth < 40; ++depth) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            break;
        path = info.symLinkTarget();
    }
    return path;
}

unsigned creation_mode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666u & ~unsigned(mask);
}

QByteArray descriptor_path(int fd) { return "/proc/self/fd/" + QByteArray::number(fd); }

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

struct Closed {
    int fd;
    ~Closed() { ::close(fd); }
};

} // namespace

TFileWriter::TFileWriter(const String& file_name, const TFileSystem& system) : system_(system), name_(file_name)
{
    target_ = QFile::encodeName(followed(ToQString(file_name)));
    struct stat old;
    existed_ = ::stat(target_.constData(), &old) == 0;
    if (existed_) {
        if (S_ISDIR(old.st_mode))
            fail(EISDIR, true);
        if (::access(target_.constData(), W_OK) != 0)
            fail(errno, true);
        regular_ = S_ISREG(old.st_mode);
        old_size_ = old.st_size;
        mode_ = old.st_mode & 07777;
        owner_ = old.st_uid;
        group_ = old.st_gid;
    } else {
        // A loop of links or a file on the way is named as it is, not as a missing file.
        if (errno != ENOENT)
            fail(errno, true);
        mode_ = creation_mode();
        if (!TFileSystem::NameFits(target_))
            fail(ENAMETOOLONG, true);
    }
    // A device or a pipe is written, never replaced by a file.
    if (regular_)
        open_beside();
    if (fd_ < 0) {
        const int error = errno;
        if (existed_ && (!regular_ || error == EACCES || error == EPERM)) {
            // A pipe that nobody reads is refused at once instead of waited on.
            fd_ = system_.open(target_.constData(), O_WRONLY | O_CLOEXEC | (regular_ ? 0 : O_NONBLOCK), 0);
            if (fd_ >= 0 && !regular_)
                ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
            in_place_ = true;
        }
        if (fd_ < 0)
            fail(existed_ ? errno : error, true);
    }
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

TFileWriter::~TFileWriter()
{
    // A reservation that no write followed gives the old file back its size.
    if (fd_ >= 0 && in_place_ && regular_ && written_ == 0)
        (void)!system_.ftruncate(fd_, old_size_);
    if (fd_ >= 0)
        system_.close(fd_);
    if (!temporary_.isEmpty())
        ::unlink(temporary_.constData());
    if (lock_ >= 0)
        ::close(lock_);
}

void TFileWriter::open_beside()
{
    // So that a folder keeps at most the one file a save killed last left there.
    TTemporaryNames(target_).RemoveLeftovers();
    fd_ = create_unnamed();
    if (fd_ < 0)
        fd_ = create_temporary();
}

// A file without a name vanishes with the process, however it ends.
int TFileWriter::create_unnamed()
{
    const int fd = system_.open(TFileSystem::FolderOf(target_).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    // Without /proc it could never be given its name.
    if (::access(descriptor_path(fd).constData(), F_OK) != 0 || !hold(fd, QByteArray())) {
        system_.close(fd);
        return -1;
    }
    unnamed_ = true;
    return fd;
}

int TFileWriter::create_temporary()
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = TTemporaryNames(target_).Next();
        const int fd = system_.open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return -1;
        if (fd < 0)
            continue;
        if (hold(fd, name)) {
            temporary_ = name;
            return fd;
        }
        // Another save's sweep took it for a leftover before it was locked, and removes it.
        system_.close(fd);
    }
    errno = EEXIST;
    return -1;
}

// The lock sits on a descriptor of its own, so that the written one can be closed and its
// report read before the rename. Where the file system has no locks the file goes without, and
// a sweep, unable to lock it either, leaves it alone.
bool TFileWriter::hold(int fd, const QByteArray& name)
{
    lock_ = ::open(descriptor_path(fd).constData(), O_RDONLY | O_CLOEXEC);
    if (lock_ < 0 && !name.isEmpty())
        lock_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (lock_ < 0)
        return true;
    bool held = true;
    struct stat written, locked, named;
    if (::flock(lock_, LOCK_EX | LOCK_NB) != 0)
        held = errno != EWOULDBLOCK;
    else if (::fstat(fd, &written) != 0 || ::fstat(lock_, &locked) != 0 || !same_file(written, locked))
        held = false;
    else if (!name.isEmpty() && (::lstat(name.constData(), &named) != 0 || !same_file(written, named)))
        held = false;
    if (!held) {
        ::close(lock_);
        lock_ = -1;
    }
    return held;
}

void TFileWriter::Reserve(qint64 size)
{
    rlimit limit;
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && rlim_t(size) > limit.rlim_cur)
        fail(EFBIG);
    if (!regular_)
        return;
    if (in_place_) {
        grow_in_place(size);
        return;
    }
    if (system_.fallocate(fd_, 0, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
        fail(errno);
}

// Only the part past the old end is touched: there the blocks are taken before a byte of the
// old picture is overwritten, and a refusal cuts the file back to the old size.
void TFileWriter::grow_in_place(qint64 size)
{
    if (size <= old_size_)
        return;
    const auto refuse = [this](int error) {
        (void)!system_.ftruncate(fd_, old_size_);
        fail(error);
    };
    if (system_.fallocate(fd_, 0, old_size_, size - old_size_) == 0)
        return;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        refuse(errno);
    // A file system without reservations gets the tail written out instead.
    constexpr qint64 kPiece = qint64(1) << 20;
    const std::unique_ptr<char[]> zeros(new char[kPiece]());
    for (qint64 at = old_size_; at < size;) {
        const ssize_t n = system_.pwrite(fd_, zeros.get(), std::size_t(std::min(kPiece, size - at)), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            refuse(n < 0 ? errno : ENOSPC);
        at += n;
    }
}

qint64 TFileWriter::readData(char*, qint64) { return -1; }

qint64 TFileWriter::writeData(const char* data, qint64 size)
{
    if (error_)
        return -1;
    for (qint64 done = 0; done < size;) {
        const ssize_t n = system_.write(fd_, data + done, std::size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error_ = n < 0 ? errno : ENOSPC;
            setErrorString(ToQString(TFileSystem::Cause(error_)));
            return -1;
        }
        done += n;
        written_ += n;
    }
    return size;
}

void TFileWriter::Commit()
{
    if (error_)
        fail(error_);
    if (in_place_) {
        finish_in_place();
        return;
    }
    keep_mode_and_owner();
    if (unnamed_)
        name_unnamed();
    if (fd_ >= 0)
        close_checked();
    if (!temporary_.isEmpty())
        replace();
}

// Only now, so that a leftover of a private file is never readable by others. A file system
// that cannot keep them (FAT) refuses, and the picture is saved all the same.
void TFileWriter::keep_mode_and_owner()
{
    if (existed_ && (owner_ != ::geteuid() || group_ != ::getegid()))
        (void)!system_.fchown(fd_, owner_, group_);
    (void)!system_.fchmod(fd_, mode_);
}

// A new file takes its name at once. An old one cannot be replaced by a link, so the new file
// is named beside it and renamed over it: a kill between those two calls leaves a file holding
// the whole new picture, which the next save of the name removes.
void TFileWriter::name_unnamed()
{
    const QByteArray from = descriptor_path(fd_);
    const auto link_as = [&](const QByteArray& name) {
        return system_.linkat(AT_FDCWD, from.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0;
    };
    if (!existed_) {
        if (!link_as(target_))
            fail(errno, true);
        close_checked(true);
        return;
    }
    for (int attempt = 0; temporary_.isEmpty(); ++attempt) {
        const QByteArray name = TTemporaryNames(target_).Next();
        if (link_as(name))
            temporary_ = name;
        else if (errno != EEXIST || attempt == 100)
            fail(errno);
    }
}

// A network file system reports a failed write only here. A new file that did not reach the
// disk whole does not keep its name.
void TFileWriter::close_checked(bool linked)
{
    const int closed = system_.close(fd_);
    fd_ = -1;
    if (closed == 0 || errno == EINTR)
        return;
    const int error = errno;
    if (linked)
        ::unlink(target_.constData());
    fail(error, linked);
}

// Nothing is forced to disk first: that would cost more than the save itself, and the file
// systems in use write a file renamed over another one out before the rename.
void TFileWriter::replace()
{
    if (system_.rename(temporary_.constData(), target_.constData()) == 0) {
        temporary_.clear();
        return;
    }
    const int error = errno;
    // In a sticky folder only its owner may replace a file; a writable one is written over.
    if ((error == EPERM || error == EACCES) && ::access(target_.constData(), W_OK) == 0) {
        copy_in_place();
        return;
    }
    fail(error);
}

void TFileWriter::copy_in_place()
{
    const Closed from{::open(temporary_.constData(), O_RDONLY | O_CLOEXEC)};
    if (from.fd < 0)
        fail(errno);
    fd_ = system_.open(target_.constData(), O_WRONLY | O_CLOEXEC, 0);
    if (fd_ < 0)
        fail(errno);
    in_place_ = true;
    const qint64 size = written_;
    written_ = 0;
    grow_in_place(size);
    constexpr qint64 kPiece = qint64(1) << 20;
    const std::unique_ptr<char[]> piece(new char[kPiece]);
    for (ssize_t n; (n = ::read(from.fd, piece.get(), kPiece)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(errno);
        if (writeData(piece.get(), n) < 0)
            fail(error_);
    }
    finish_in_place();
    ::unlink(temporary_.constData());
    temporary_.clear();
}

// What was there past the new end goes.
void TFileWriter::finish_in_place()
{
    if (regular_ && system_.ftruncate(fd_, written_) != 0)
        fail(errno);
    close_checked();
}

void TFileWriter::fail(int error, bool creating) const
{
    const String why = TFileSystem::Cause(error);
    if (creating && !existed_)
        throw EInOutError("Soubor " + name_ + " nelze vytvorit: " + why);
    throw EInOutError("Do souboru " + name_ + " nelze zapsat: " + why);
}
