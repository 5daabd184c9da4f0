#pragma once
// The application's version numbers as the texts that fill a version format:
// major, minor with at least two digits (5 is written 05), third, non-release.

#include "core/BMString.h"

#include <QStringList>

namespace AppVersion {

inline QStringList Arguments(int major, int minor, int patch, int nonRelease)
{
    return {QString::number(major), QStringLiteral("%1").arg(minor, 2, 10, QLatin1Char('0')),
            QString::number(patch), QString::number(nonRelease)};
}

// format (with four "%s" marks) filled with the version numbers.
inline QString Format(const QString& format, int major, int minor, int patch, int nonRelease)
{
    return BMString::FormatString(format, Arguments(major, minor, patch, nonRelease));
}

} // namespace AppVersion
