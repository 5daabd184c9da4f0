#pragma once
// File types that the program's file dialogs offer.

#include <QString>

struct FileType
{
    QString name;
    QString extensions; // endings separated by ";", with or without a leading "."
    QString macType;
    QString macCreator;
    QString mimeType;
    bool imported = false;
    QString conformsTo;
    QString uniformTypeIdentifier;

    // A file dialog's filter: the name and one pattern per ending, so that a
    // file whose name ends so, hidden start-up files included, can be chosen
    // ("special/any (*rc *profile)").
    QString FilterText() const;
};

namespace FileTypeGroup_ShellScript {

// The any-file type, shared for the whole run: name "special/any", extensions
// ".*", type "????", uniform type identifier "public.data".
const FileType& Any();

} // namespace FileTypeGroup_ShellScript
