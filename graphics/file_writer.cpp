#include "graphics/file_writer.h"

#include "graphics/ein_out_error.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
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

QByteArray folder_of(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

long longest_name(const QByteArray& folder)
{
    const long longest = ::pathconf(folder.constData(), _PC_NAME_MAX);
    return longest > 0 ? longest : 255;
}

QByteArray descriptor_path(int fd) { return "/proc/self/fd/" + QByteArray::number(fd); }

// The common causes in the program's own language; the rest as the system words them.
String cause(int error)
{
    switch (error) {
    case ENOSPC: return "na disku neni misto";
    case EFBIG: return "soubor by byl prilis velky";
    case EACCES: return "pristup odepren";
    case EROFS: return "system souboru je jen pro cteni";
    case ENOENT: return "slozka neexistuje";
    case ENAMETOOLONG: return "nazev je prilis dlouhy";
    case EISDIR: return "je to slozka";
    default: return std::strerror(error);
    }
}

} // namespace

TFileWriter::TFileWriter(const String& file_name) : name_(file_name)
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
        mode_ = creation_mode();
        const QByteArray base = target_.mid(target_.lastIndexOf('/') + 1);
        if (base.size() > longest_name(folder_of(target_)))
            fail(ENAMETOOLONG, true);
    }
    // A device or a pipe is written, never replaced by a file.
    if (regular_) {
        fd_ = create_unnamed();
        if (fd_ < 0)
            fd_ = create_temporary();
    }
    if (fd_ < 0) {
        const int error = errno;
        if (existed_ && (!regular_ || error == EACCES || error == EPERM)) {
            // A pipe that nobody reads is refused at once instead of waited on.
            fd_ = ::open(target_.constData(), O_WRONLY | O_CLOEXEC | (regular_ ? 0 : O_NONBLOCK));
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
        (void)!::ftruncate(fd_, old_size_);
    if (fd_ >= 0)
        ::close(fd_);
    if (!temporary_.isEmpty())
        ::unlink(temporary_.constData());
}

// A file without a name vanishes with the process, however it ends.
int TFileWriter::create_unnamed()
{
    const int fd = ::open(folder_of(target_).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::access(descriptor_path(fd).constData(), F_OK) != 0) {
        // Without /proc it could never be given its name.
        ::close(fd);
        return -1;
    }
    unnamed_ = true;
    return fd;
}

// "mapa.bmp" becomes "mapa.bmp.k3x9q2.tmp", the name cut short where the folder would refuse a
// longer one, so that every name the folder takes can be saved.
QByteArray TFileWriter::temporary_name() const
{
    const qsizetype slash = target_.lastIndexOf('/');
    QByteArray base = target_.mid(slash + 1);
    const long longest = longest_name(folder_of(target_));
    constexpr qsizetype kAdded = 1 + 6 + 4;
    if (base.size() + kAdded > longest) {
        qsizetype keep = std::max<qsizetype>(longest - kAdded, 1);
        // Not inside a UTF-8 sequence, so that a leftover still shows its name.
        while (keep > 1 && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80)
            --keep;
        base.truncate(keep);
    }
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = target_.left(slash + 1) + base + '.';
    for (int i = 0; i < 6; ++i)
        name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
    return name + ".tmp";
}

int TFileWriter::create_temporary()
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = temporary_name();
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            temporary_ = name;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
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
    const int refused = FaultsForTest.write && size > FaultsForTest.write_after ? FaultsForTest.write : 0;
    if (refused || (::fallocate(fd_, 0, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS))
        fail(refused ? refused : errno);
}

// Only the part past the old end is touched: there the blocks are taken before a byte of the
// old picture is overwritten, and a refusal cuts the file back to the old size.
void TFileWriter::grow_in_place(qint64 size)
{
    if (size <= old_size_)
        return;
    const auto refuse = [this](int error) {
        (void)!::ftruncate(fd_, old_size_);
        fail(error);
    };
    if (FaultsForTest.write && size > FaultsForTest.write_after)
        refuse(FaultsForTest.write);
    if (::fallocate(fd_, 0, old_size_, size - old_size_) == 0)
        return;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        refuse(errno);
    // A file system without reservations gets the tail written out instead.
    constexpr qint64 kPiece = qint64(1) << 20;
    const std::unique_ptr<char[]> zeros(new char[kPiece]());
    for (qint64 at = old_size_; at < size;) {
        const ssize_t n = ::pwrite(fd_, zeros.get(), std::size_t(std::min(kPiece, size - at)), at);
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
        qint64 chunk = size - done;
        ssize_t n;
        if (FaultsForTest.write && written_ + chunk > FaultsForTest.write_after)
            chunk = FaultsForTest.write_after - written_;
        if (chunk <= 0) {
            n = -1;
            errno = FaultsForTest.write;
        } else {
            n = ::write(fd_, data + done, std::size_t(chunk));
        }
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error_ = errno;
            setErrorString(ToQString(cause(error_)));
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
        if (regular_ && ::ftruncate(fd_, written_) != 0)
            fail(errno);
    } else {
        // Only now, so that a leftover of a private file is never readable by others.
        if (existed_ && (owner_ != ::geteuid() || group_ != ::getegid()))
            (void)!::fchown(fd_, owner_, group_);
        if (::fchmod(fd_, mode_) != 0)
            fail(errno);
    }
    if (unnamed_) {
        link_unnamed();
        return;
    }
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0 && errno != EINTR)
        fail(errno);
    if (temporary_.isEmpty())
        return;
    // Nothing is forced to disk first: that would cost more than the save itself, and the file
    // systems in use write a file renamed over another one out before the rename.
    const int renamed = FaultsForTest.rename ? (errno = FaultsForTest.rename, -1)
                                             : ::rename(temporary_.constData(), target_.constData());
    if (renamed != 0)
        fail(errno);
    temporary_.clear();
}

// A new file takes its name at once. An old one cannot be replaced by a link, so the new file
// is named beside it and renamed over it: only a kill between those two calls leaves a file
// behind, and that one holds the whole new picture.
void TFileWriter::link_unnamed()
{
    const QByteArray from = descriptor_path(fd_);
    const auto link_as = [&](const QByteArray& name) {
        return ::linkat(AT_FDCWD, from.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0;
    };
    if (!existed_) {
        if (!link_as(target_))
            fail(errno, true);
        const int closed = ::close(fd_);
        fd_ = -1;
        if (closed != 0 && errno != EINTR) {
            const int error = errno;
            ::unlink(target_.constData());
            fail(error, true);
        }
        return;
    }
    for (int attempt = 0; temporary_.isEmpty(); ++attempt) {
        const QByteArray name = temporary_name();
        if (link_as(name))
            temporary_ = name;
        else if (errno != EEXIST || attempt == 100)
            fail(errno);
    }
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0 && errno != EINTR)
        fail(errno);
    const int renamed = FaultsForTest.rename ? (errno = FaultsForTest.rename, -1)
                                             : ::rename(temporary_.constData(), target_.constData());
    if (renamed != 0)
        fail(errno);
    temporary_.clear();
}

void TFileWriter::fail(int error, bool creating) const
{
    const String why = cause(error);
    if (creating && !existed_)
        throw EInOutError("Soubor " + name_ + " nelze vytvorit: " + why);
    throw EInOutError("Do souboru " + name_ + " nelze zapsat: " + why);
}
