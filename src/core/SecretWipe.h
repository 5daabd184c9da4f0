#pragma once
// Overwriting secrets (passwords) before the memory that held them is let go.

#include <QByteArray>
#include <QString>

namespace SecretWipe {

inline void wipe(QString& text)
{
    text.fill(QChar(0));
    text.clear();
}

inline void wipe(QByteArray& bytes)
{
    volatile char* p = bytes.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        p[i] = 0;
    bytes.clear();
}

} // namespace SecretWipe
