#include "QxCheckedFile.h"

#include <QString>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace quendrix {

CheckedFileSeams FileSeams;

CheckedFileWriter::CheckedFileWriter(const std::string& path) : file_(QString::fromStdString(path)) {}

CheckedFileWriter::~CheckedFileWriter() { Discard(); }

bool CheckedFileWriter::Fail(const std::string& why) {
    if (error_.empty()) error_ = why.empty() ? "Unknown error" : why;
    Discard();
    return false;
}

void CheckedFileWriter::Discard() {
    if (done_) return;
    done_ = true;
    if (file_.isOpen()) {
        file_.cancelWriting();
        file_.commit();  // with the write cancelled, this removes the temporary file
    }
}

bool CheckedFileWriter::Open() {
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return Fail(file_.errorString().toStdString());
    return true;
}

bool CheckedFileWriter::Write(const char* data, size_t size) {
    if (done_ || !file_.isOpen()) return Fail("the file is not open");
    while (size > 0) {
        const qint64 n = file_.write(data, static_cast<qint64>(size));
        if (n <= 0) return Fail(file_.errorString().toStdString());
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool CheckedFileWriter::Commit() {
    if (done_ || !file_.isOpen()) return Fail("the file is not open");
    // The data must be on the device before the new file replaces the old:
    // some file systems report a full disk or a device error only here.
#ifdef Q_OS_UNIX
    if (::fdatasync(file_.handle()) != 0 && errno != EINVAL)  // EINVAL: a file that cannot be synced
        return Fail(std::strerror(errno));
#else
    if (!file_.flush()) return Fail(file_.errorString().toStdString());
#endif
    if (FileSeams.FailBeforeCommit)
        if (const int err = FileSeams.FailBeforeCommit(file_.fileName().toStdString())) return Fail(std::strerror(err));
    done_ = true;
    if (!file_.commit()) {
        error_ = file_.errorString().toStdString();
        if (error_.empty()) error_ = "Unknown error";
        return false;
    }
    return true;
}

}  // namespace quendrix
