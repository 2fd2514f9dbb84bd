/*
 * Binds the table of system calls to the real ones and holds the helpers around it: a Czech text
 * for an errno value, and the folder and name length of a path. TFileWriter makes its calls
 * through the table and words a failure with Cause. NameFits takes the folder from FolderOf and
 * its limit from LongestName.
 */
#include "files/file_system.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The entries follow the order of the members. The system's open is variadic and does not fit a
// pointer with three fixed parameters, hence the lambda.
const TFileSystem TFileSystem::Real = {
    [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    ::write,
    ::pwrite,
    ::fallocate,
    ::ftruncate,
    ::fchmod,
    ::fchown,
    ::linkat,
    ::rename,
    ::close,
};

String TFileSystem::Cause(int error)
{
    switch (error) {
    case EPERM: return "operace neni povolena";
    case EACCES: return "pristup odepren";
    case EROFS: return "system souboru je jen pro cteni";
    case ENOSPC: return "na disku neni misto";
    case EDQUOT: return "byla prekrocena kvota na disku";
    case EFBIG: return "soubor by byl prilis velky";
    case ENAMETOOLONG: return "nazev je prilis dlouhy";
    case ENOENT: return "slozka neexistuje";
    case ENOTDIR: return "cast cesty neni slozka";
    case EISDIR: return "je to slozka";
    case ELOOP: return "odkazy tvori smycku";
    case EIO: return "chyba vstupu nebo vystupu zarizeni";
    case EBUSY: return "zarizeni nebo soubor je prave pouzivan";
    case ETXTBSY: return "soubor je prave spusten jako program";
    case EMFILE:
    case ENFILE: return "je otevreno prilis mnoho souboru";
    case ENOMEM: return "nedostatek pameti";
    case EEXIST: return "soubor uz existuje";
    case EXDEV: return "soubor nelze presunout na jiny disk";
    case EINVAL: return "system souboru odmita tento nazev nebo operaci";
    case ENXIO: return "zarizeni neexistuje nebo z nej nikdo necte";
    case ENOSYS:
    case EOPNOTSUPP: return "system souboru tuto operaci nepodporuje";
    case ESTALE: return "soubor na sitovem disku uz neexistuje";
    case EAGAIN: return "zdroj je docasne nedostupny";
    case EINTR: return "operace byla prerusena";
    case EPIPE: return "nikdo necte z druhe strany roury";
    case ENODEV: return "zarizeni neexistuje";
    case ENOLCK: return "soubor nelze zamknout";
    default: return "chyba systemu cislo " + IntToStr(error);
    }
}

QByteArray TFileSystem::FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    // "/mapa.bmp" has its slash at 0, where left(0) would give an empty name instead of the root.
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

long TFileSystem::LongestName(const QByteArray& folder)
{
    const long longest = ::pathconf(folder.constData(), _PC_NAME_MAX);
    // pathconf gives -1 both for an error and for no limit; either way 255 is used.
    return longest > 0 ? longest : 255;
}

bool TFileSystem::NameFits(const QByteArray& path)
{
    // Without a slash lastIndexOf gives -1 and the whole path counts; "/tmp/mapa.bmp" gives 13 - 5
    // = 8 bytes.
    return path.size() - (path.lastIndexOf('/') + 1) <= LongestName(FolderOf(path));
}
