#pragma once
// The localized-text lookup behind every text module: a key ("Strings.Btn_Browse"),
// its English default and a language code. Catalogs are Qt translation files
// (quillmere_<language>.qm, built from translations/*.ts with lrelease) in
// which the context is "Quillmere" and the source text is the key.

#include <QString>

namespace LocalizedText {

// The text for key in language ("" = the user's current language), or
// defaultText when no catalog has it. A language with a region ("ja_JP")
// without a catalog of its own reads its language's ("ja").
QString lookup(const char* key, const QString& defaultText, const QString& language);

// Where catalogs are looked for (default: the application's resources folder
// and the compiled-in ":/i18n"). Clears the cache of loaded catalogs.
void setCatalogDirectory(const QString& directory);

// The language used for "" (default: the system locale's name).
void setCurrentLanguage(const QString& language);
QString currentLanguage();

} // namespace LocalizedText

// Declares one text constant: Module::Name(language) looks up "Module.Name".
#define QM_TEXT(Module, Name, Default)                                                             \
    inline QString Name(const QString& language = QString())                                       \
    {                                                                                              \
        return LocalizedText::lookup(#Module "." #Name, QStringLiteral(Default), language);        \
    }
