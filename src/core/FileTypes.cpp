/*
 * Turns a type's semicolon-separated endings into a file-dialog filter, and holds the shared
 * any-file type.
 */
#include "core/FileTypes.h"

#include <QStringList>

QString FileType::FilterText() const
{
    QStringList patterns;
    // Example: ".rc; zshrc;;.rc" gives "rc", "zshrc", "rc"; the empty piece is skipped and the
    // repeated "*rc" dropped, leaving "*rc *zshrc".
    for (QString ending : extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        ending = ending.trimmed();
        if (ending.startsWith(QLatin1Char('.')))
            ending.remove(0, 1);
        // A bare "*" is kept as it is, so it never becomes "**".
        const QString pattern = ending == QLatin1String("*") ? ending : QLatin1Char('*') + ending;
        if (!ending.isEmpty() && !patterns.contains(pattern))
            patterns << pattern;
    }
    // With no usable ending, such as a lone ".", the filter matches every file.
    if (patterns.isEmpty())
        patterns << QStringLiteral("*");
    return name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

namespace FileTypeGroup_ShellScript {

const FileType& Any()
{
    // Built once, on the first call, and shared by every caller after it; its ".*" ending gives
    // the filter "special/any (*)".
    static const FileType any{QStringLiteral("special/any"),
                              QStringLiteral(".*"),
                              QStringLiteral("????"),
                              QString(),
                              QString(),
                              true,
                              QString(),
                              QStringLiteral("public.data")};
    return any;
}

} // namespace FileTypeGroup_ShellScript
