/*
 * Resolves a key to translated text through one Qt translator per language, loaded on the first
 * request for that language and cached in a single function-local state, failed loads included.
 * setCatalogDirectory empties that cache, so the next lookup loads again from the new place.
 */
#include "core/LocalizedText.h"

#include <QDir>
#include <QHash>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace LocalizedText {

namespace {
struct State
{
    QString directory;
    QString language;
    QHash<QString, std::shared_ptr<QTranslator>> catalogs; // by language; null = none found
};

State& state()
{
    // Built on the first call and shared by every function here.
    static State s;
    return s;
}

std::shared_ptr<QTranslator> catalogFor(const QString& language)
{
    State& s = state();
    auto it = s.catalogs.find(language);
    if (it != s.catalogs.end())
        return it.value();

    // The loader itself falls back from a region to its language: for
    // "ja_JP" it tries quillmere_ja_JP.qm, then quillmere_ja.qm.
    auto translator = std::make_shared<QTranslator>();
    const QString file = QStringLiteral("quillmere_") + language;
    bool loaded = false;
    // The configured directory is tried first, then the compiled-in resources.
    if (!s.directory.isEmpty())
        loaded = translator->load(file, s.directory);
    if (!loaded)
        loaded = translator->load(file, QStringLiteral(":/i18n"));
    if (!loaded)
        translator.reset();
    // A null entry is cached too, so a missing catalog is not searched again until
    // setCatalogDirectory clears the cache.
    s.catalogs.insert(language, translator);
    return translator;
}
} // namespace

QString lookup(const char* key, const QString& defaultText, const QString& language)
{
    const QString lang = language.isEmpty() ? currentLanguage() : language;
    if (auto catalog = catalogFor(lang)) {
        const QString text = catalog->translate("Quillmere", key);
        // An empty translation counts as missing and gives defaultText.
        if (!text.isEmpty())
            return text;
    }
    return defaultText;
}

void setCatalogDirectory(const QString& directory)
{
    state().directory = directory;
    state().catalogs.clear();
}

void setCurrentLanguage(const QString& language)
{
    state().language = language;
}

QString currentLanguage()
{
    const QString& l = state().language;
    // With no language set, the system locale's name (such as "ja_JP") is used.
    return l.isEmpty() ? QLocale::system().name() : l;
}

} // namespace LocalizedText
