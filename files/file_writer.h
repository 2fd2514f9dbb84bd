#pragma once

#include "base/text.h"
#include "files/file_system.h"

#include <QByteArray>
#include <QIODevice>

// Writes a file so that its name holds, at every moment, either the whole old file or the whole
// new one: the bytes go to an unnamed file in the same folder (a named temporary one, held
// locked, where the file system has none), which takes the name on Commit. A link is written
// through to the file it names, and the new file keeps the old one's mode and owner where the
// file system can keep them. Where nothing can be made beside an existing file or it cannot be
// replaced, the file is overwritten in place, after room for the new size has been made; a file
// that is not writable is refused.
class TFileWriter : public QIODevice {
public:
    // Opens the file for writing; throws EInOutError with the reason when it cannot. First
    // removes what killed saves of this name left in its folder and no live save holds.
    explicit TFileWriter(const String& file_name, const TFileSystem& system = TFileSystem::Real);
    // Without a Commit the new bytes are dropped and the old file stays as it was, except after
    // a failure in the middle of an in-place write.
    ~TFileWriter() override;
    TFileWriter(const TFileWriter&) = delete;
    TFileWriter& operator=(const TFileWriter&) = delete;

    // Makes room for a file of size bytes before any is written, so that a full disk or a file
    // size limit refuses the save while the old file is untouched; throws EInOutError.
    void Reserve(qint64 size);
    // Puts the new file in place; throws EInOutError naming the first failure of the writing.
    void Commit();
    // Whether a write has failed; Commit then reports why.
    bool Failed() const { return error_ != 0; }

protected:
    qint64 readData(char* data, qint64 size) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    // The report of a failure: "cannot create" only while no file of that name existed.
    [[noreturn]] void fail(int error, bool creating = false) const;
    void open_beside();
    int create_unnamed();
    int create_temporary();
    bool hold(int fd, const QByteArray& name);
    void grow_in_place(qint64 size);
    void keep_mode_and_owner();
    void name_unnamed();
    void close_checked(bool creating = false);
    void replace();
    void copy_in_place();
    void finish_in_place();

    const TFileSystem& system_;
    String name_;
    QByteArray target_;
    QByteArray temporary_;
    int fd_ = -1;
    int lock_ = -1;
    int error_ = 0;
    bool existed_ = false;
    bool regular_ = true;
    bool unnamed_ = false;
    bool in_place_ = false;
    qint64 old_size_ = 0;
    unsigned mode_ = 0;
    unsigned owner_ = 0;
    unsigned group_ = 0;
    qint64 written_ = 0;
};
