#pragma once

#include "graphics/text.h"

#include <QByteArray>
#include <QIODevice>

// The error numbers a test makes the system answer: the write once write_after bytes have been
// written, the rename that puts the new file in place. 0 lets the step run.
struct TWriteFaults {
    int write = 0;
    qint64 write_after = 0;
    int rename = 0;
};

// Writes a file so that its name holds, at every moment, either the whole old file or the whole
// new one: the bytes go to a temporary file beside it, which takes the name in one rename on
// Commit. A link is written through to the file it names, and the new file keeps the old one's
// mode (and, where allowed, its owner). Where nothing can be made beside an existing file, the
// file is written in place, as a plain write would; a file that is not writable is refused.
class TFileWriter : public QIODevice {
public:
    // Opens the file for writing; throws EInOutError with the system's reason when it cannot.
    explicit TFileWriter(const String& file_name);
    // Without a Commit the temporary file is removed and the old file stays as it was.
    ~TFileWriter() override;
    TFileWriter(const TFileWriter&) = delete;
    TFileWriter& operator=(const TFileWriter&) = delete;

    // Puts the new file in place; throws EInOutError naming the first failure of the writing.
    void Commit();
    // Whether a write has failed; Commit then reports why.
    bool Failed() const { return error_ != 0; }
    // The file the bytes go to: the temporary one, or the target itself when written in place.
    QByteArray WrittenPath() const { return temporary_.isEmpty() ? target_ : temporary_; }

    // A test sets this to make a step fail as if the system had refused it.
    static inline TWriteFaults FaultsForTest;

protected:
    qint64 readData(char* data, qint64 size) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    // The report of a failure: "cannot create" only while no file of that name existed.
    [[noreturn]] void fail(int error, bool creating = false) const;
    int create_temporary();

    String name_;
    QByteArray target_;
    QByteArray temporary_;
    int fd_ = -1;
    int error_ = 0;
    bool existed_ = false;
    unsigned mode_ = 0;
    unsigned owner_ = 0;
    unsigned group_ = 0;
    qint64 written_ = 0;
};
