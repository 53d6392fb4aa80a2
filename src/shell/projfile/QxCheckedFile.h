// Writing a file so that a failure can never pass for success.
//
// The bytes go into a QSaveFile opened unbuffered, so every write reaches
// the system at once and its result is checked (a buffered QSaveFile keeps
// small writes in memory and loses their error at the commit, which then
// puts an empty file in place of the old one).  Before the commit the data
// is made durable and that too is checked.  On any failure the temporary
// file is discarded and the old file stays byte for byte.
//
// Every file the program writes itself goes through this class.
#pragma once
#include <QSaveFile>
#include <cstddef>
#include <functional>
#include <string>

namespace quendrix {

class CheckedFileWriter {
public:
    // `path` is the file's name as the program holds it (UTF-8).
    explicit CheckedFileWriter(const std::string& path);
    ~CheckedFileWriter();  // an uncommitted file is discarded
    CheckedFileWriter(const CheckedFileWriter&) = delete;
    CheckedFileWriter& operator=(const CheckedFileWriter&) = delete;

    bool Open();
    // All `size` bytes handed to the system, or false.
    bool Write(const char* data, size_t size);
    // Makes the data durable and puts the new file in place of the old one;
    // false (the old file untouched, no temporary file left) on any failure.
    bool Commit();
    // Discards what was written; the old file stays.
    void Discard();

    // What went wrong, as the system says it ("No space left on device").
    const std::string& Error() const { return error_; }

private:
    bool Fail(const std::string& why);
    QSaveFile file_;
    std::string error_;
    bool done_ = false;
};

// A seam for tests: when set, it is asked after every byte was handed to the
// system and before the commit; a non-zero error number (ENOSPC, EIO ...)
// makes the write fail there, as a full disk or a failing device would.
struct CheckedFileSeams {
    std::function<int(const std::string& path)> FailBeforeCommit;
};
extern CheckedFileSeams FileSeams;

}  // namespace quendrix
