#include "graphics/file_writer.h"

#include "graphics/ein_out_error.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
        mode_ = old.st_mode & 07777;
        owner_ = old.st_uid;
        group_ = old.st_gid;
    } else {
        mode_ = creation_mode();
    }
    // A device or a pipe is written, never replaced by a file.
    if (!existed_ || S_ISREG(old.st_mode))
        fd_ = create_temporary();
    if (fd_ < 0) {
        const int error = errno;
        if (existed_ && (!S_ISREG(old.st_mode) || error == EACCES || error == EPERM))
            fd_ = ::open(target_.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd_ < 0)
            fail(existed_ ? errno : error, true);
    }
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

TFileWriter::~TFileWriter()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!temporary_.isEmpty())
        ::unlink(temporary_.constData());
}

// "mapa.bmp" is written as "mapa.bmp.k3x9q2.tmp", the name cut short where the folder would
// refuse a longer one, so that every name the folder takes can be saved.
int TFileWriter::create_temporary()
{
    const qsizetype slash = target_.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target_.left(slash);
    QByteArray base = target_.mid(slash + 1);
    long longest = ::pathconf(folder.constData(), _PC_NAME_MAX);
    if (longest <= 0)
        longest = 255;
    constexpr qsizetype kAdded = 1 + 6 + 4;
    if (base.size() + kAdded > longest) {
        qsizetype keep = std::max<qsizetype>(longest - kAdded, 1);
        // Not inside a UTF-8 sequence, so that a leftover still shows its name.
        while (keep > 1 && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80)
            --keep;
        base.truncate(keep);
    }
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = target_.left(slash + 1) + base + '.';
        for (int i = 0; i < 6; ++i)
            name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
        name += ".tmp";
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
            setErrorString(QString::fromLocal8Bit(std::strerror(error_)));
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
    if (!temporary_.isEmpty()) {
        // Only now, so that a leftover of a private file is never readable by others.
        if (existed_ && (owner_ != ::geteuid() || group_ != ::getegid()))
            (void)!::fchown(fd_, owner_, group_);
        if (::fchmod(fd_, mode_) != 0)
            fail(errno);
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

void TFileWriter::fail(int error, bool creating) const
{
    const String why = std::strerror(error);
    if (creating && !existed_)
        throw EInOutError("Soubor " + name_ + " nelze vytvorit: " + why);
    throw EInOutError("Do souboru " + name_ + " nelze zapsat: " + why);
}
