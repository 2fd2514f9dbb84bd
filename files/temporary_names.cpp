/*
 * Makes names of the form base, dot, six random characters and ".tmp" beside a target, and deletes
 * files so named that nobody holds locked. The constructor fixes the folder and the base, Next()
 * completes a name and ours() recognises one, so a change to the pattern has to be made in both.
 */
#include "files/temporary_names.h"

#include "files/file_system.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr qsizetype kRandom = 6;
constexpr char kEnd[] = ".tmp";
constexpr qsizetype kEndSize = sizeof kEnd - 1;

void remove_if_left(const QByteArray& path)
{
    struct stat seen, opened;
    if (::lstat(path.constData(), &seen) != 0 || !S_ISREG(seen.st_mode) || seen.st_uid != ::geteuid())
        return;
    // O_NOFOLLOW and O_NONBLOCK cover a name that turned into a link or a pipe since lstat;
    // opening a pipe could otherwise wait.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return;
    // The same device and inode show that the opened file is the one examined. LOCK_NB makes a
    // lock held by a live save fail at once, and the file stays.
    if (::fstat(fd, &opened) == 0 && opened.st_dev == seen.st_dev && opened.st_ino == seen.st_ino
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(path.constData());
    ::close(fd);
}

} // namespace

TTemporaryNames::TTemporaryNames(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    folder_ = target.left(slash + 1);
    QByteArray base = target.mid(slash + 1);
    const long longest = TFileSystem::LongestName(TFileSystem::FolderOf(target));
    // 1 + 6 + 4 = 11 bytes, so with a limit of 255 a base longer than 244 is cut.
    constexpr qsizetype kAdded = 1 + kRandom + kEndSize;
    if (base.size() + kAdded > longest) {
        qsizetype keep = std::max<qsizetype>(longest - kAdded, 1);
        // Not inside a UTF-8 sequence, so that a leftover still shows its name.
        while (keep > 1 && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80)
            --keep;
        base.truncate(keep);
    }
    start_ = base + '.';
}

QByteArray TTemporaryNames::Next() const
{
    QByteArray name = folder_ + start_;
    for (qsizetype i = 0; i < kRandom; ++i)
        name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
    return name + kEnd;
}

bool TTemporaryNames::ours(const QByteArray& name) const
{
    if (name.size() != start_.size() + kRandom + kEndSize || !name.startsWith(start_) || !name.endsWith(kEnd))
        return false;
    const QByteArray random = name.mid(start_.size(), kRandom);
    // strchr also finds the terminating zero, hence the separate test of c.
    return std::all_of(random.begin(), random.end(), [](char c) { return c && std::strchr(kLetters, c); });
}

void TTemporaryNames::RemoveLeftovers() const
{
    DIR* listing = ::opendir(folder_.isEmpty() ? "." : folder_.constData());
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (ours(name))
            remove_if_left(folder_ + name);
    }
    ::closedir(listing);
}
