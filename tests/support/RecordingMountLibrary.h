#pragma once
// The stand-in mount library that records its calls
// (tests/mount/mountlib_recording.cpp): where it is and how to read its record.

#include <QFile>
#include <QList>
#include <QStringList>

namespace RecordingMountLibrary {

inline const QString File = QStringLiteral(QM_TEST_HELPER_DIR "/mountlib_recording/libvoskel3.so");

// The calls written to record so far: five texts each (user and host, remote
// path, mount point, password, options).
inline QList<QStringList> Calls(const QString& record)
{
    QList<QStringList> out;
    QFile f(record);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QList<QByteArray> texts = f.readAll().split('\0');
    texts.removeLast(); // after the last NUL
    for (qsizetype i = 0; i + 5 <= texts.size(); i += 5) {
        QStringList call;
        for (qsizetype j = i; j < i + 5; ++j)
            call << QString::fromUtf8(texts.at(j));
        out << call;
    }
    return out;
}

} // namespace RecordingMountLibrary
