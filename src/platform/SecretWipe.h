#pragma once
// Overwriting secrets (passwords) before the memory that held them is let go.
// Only an unshared text or byte array is wiped in place: wiping a shared one
// detaches it first and leaves the other holders' copy as it was.

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>

namespace SecretWipe {

inline void wipe(char* bytes, std::size_t size)
{
    volatile char* p = bytes;
    for (std::size_t i = 0; i < size; ++i)
        p[i] = 0;
}

inline void wipe(QString& text)
{
    text.fill(QChar(0));
    text.clear();
}

inline void wipe(QByteArray& bytes)
{
    wipe(bytes.data(), static_cast<std::size_t>(bytes.size()));
    bytes.clear();
}

// Appends size bytes to held, a buffer that may hold secrets: when it must
// grow, the bytes move into a fresh block and the old one is wiped before it
// is let go.
inline void append(QByteArray& held, const char* bytes, qsizetype size)
{
    if (held.size() + size > held.capacity()) {
        QByteArray larger;
        larger.reserve(std::max<qsizetype>(2 * (held.size() + size), 256));
        larger.append(held);
        wipe(held);
        held.swap(larger);
    }
    held.append(bytes, size);
}

} // namespace SecretWipe
