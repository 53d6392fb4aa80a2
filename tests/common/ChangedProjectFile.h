// A project file as another program might leave it: what it reads, changed,
// written back in its place.
#pragma once
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <string>

#include "QNPCodec.h"

namespace quendrix::test {

inline void ChangeProjectFile(const QString& path, const std::function<void(QNPStagingRec&)>& change) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray bytes = file.readAll();
    QNPStagingRec s;
    ASSERT_NO_THROW(DecodeProjectFile(bytes.constData(), static_cast<size_t>(bytes.size()), s));
    change(s);
    const std::string changed = EncodeStaging(s);
    ASSERT_TRUE(file.resize(0));
    ASSERT_EQ(file.write(changed.data(), static_cast<qint64>(changed.size())), static_cast<qint64>(changed.size()));
}

}  // namespace quendrix::test
