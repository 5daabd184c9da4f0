/*
 * Validates UTF-8 one sequence at a time: SequenceLength judges the sequence starting at one
 * offset, and IsUtf8 and Readable both walk a byte array by the lengths it returns. IsUtf8 stops
 * at the first 0, while Readable writes that one byte as an octal escape and resumes at the next
 * byte.
 */
#include "platform/NativeText.h"

namespace NativeText {

qsizetype SequenceLength(const QByteArray& bytes, qsizetype at)
{
    // Bytes past the end read as 0, which fails every range test below, so a sequence cut short
    // yields 0 without reading out of bounds.
    const auto byte = [&](qsizetype i) {
        return i < bytes.size() ? static_cast<unsigned char>(bytes.at(i)) : 0u;
    };
    const unsigned lead = byte(at);
    if (at >= bytes.size())
        return 0;
    if (lead < 0x80)
        return 1;
    // The second byte's range depends on the lead (no overlong forms, no
    // surrogates, nothing above U+10FFFF); the others are 0x80-0xBF.
    unsigned low = 0x80;
    unsigned high = 0xBF;
    qsizetype length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    const unsigned second = byte(at + 1);
    // For example, E0 80 80 sets low to 0xA0, and 0x80 is below it, so the overlong form gives 0.
    // ED A0 80 sets high to 0x9F, and 0xA0 is above it, so the surrogate gives 0.
    if (at + length > bytes.size() || second < low || second > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i) {
        const unsigned next = byte(at + i);
        if (next < 0x80 || next > 0xBF)
            return 0;
    }
    return length;
}

bool IsUtf8(const QByteArray& bytes)
{
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = SequenceLength(bytes, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

QString Readable(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = SequenceLength(bytes, at);
        if (length > 0) {
            out += QString::fromUtf8(bytes.constData() + at, length);
            at += length;
        } else {
            // Width 3 in base 8, padded with '0': 0xFF becomes "\377" and 0x01 becomes "\001".
            out += QStringLiteral("\\%1").arg(uint(static_cast<unsigned char>(bytes.at(at))), 3, 8,
                                              QLatin1Char('0'));
            ++at;
        }
    }
    return out;
}

} // namespace NativeText
