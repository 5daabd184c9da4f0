#pragma once
// The application's version numbers, given by the build (the project's
// version in the top CMakeLists.txt), and the texts that fill a version
// format: major, minor with at least two digits (5 is written 05), third,
// non-release.

#include "core/BMString.h"

#include <QStringList>

namespace AppVersion {

constexpr int Major = QUILLMERE_VERSION_MAJOR;
constexpr int Minor = QUILLMERE_VERSION_MINOR;
constexpr int Patch = QUILLMERE_VERSION_PATCH;
constexpr int NonRelease = QUILLMERE_VERSION_BUILD;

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

// "2.05.0": major, minor and third number of this build.
inline QString Dotted()
{
    return Arguments(Major, Minor, Patch, NonRelease).mid(0, 3).join(QLatin1Char('.'));
}

} // namespace AppVersion
