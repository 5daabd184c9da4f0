// The text modules and the localized-text lookup behind them.

#include "core/LocalizedText.h"
#include "core/TextStrings.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

namespace {
// Linear search of TextStrings::all() comparing each entry's key as Latin-1 text; returns the
// matching element's address, or null when no constant has that key, which callers turn into a
// test failure.
const TextStrings::Entry* entry(const QString& key)
{
    for (const auto& e : TextStrings::all())
        if (QLatin1String(e.key) == key)
            return &e;
    return nullptr;
}

// Every key of a Qt translation source with a non-empty translation.
QHash<QString, QString> catalogSource(const QString& path)
{
    QHash<QString, QString> result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QXmlStreamReader xml(&file);
    QString source;
    // readNextStartElement also returns false at end elements; the atEnd check keeps the loop
    // going past them, and the isStartElement test skips those tokens. A parse error sets atEnd
    // and ends the loop.
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        // Each translation is paired with the latest source read before it; an empty translation
        // adds nothing, and a repeated source keeps the last text inserted.
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QString text = xml.readElementText();
            if (!text.isEmpty())
                result.insert(source, text);
        }
    }
    return result;
}
} // namespace

class TestTextStrings : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void lookupPicksCatalogByLanguage_data();
    void lookupPicksCatalogByLanguage();
    void emptyLanguageMeansCurrentLanguage();
    void equalDefaultsHaveTheirOwnKeys();
    void englishDefaults_data();
    void englishDefaults();
    void multiLineDefaults();
    void modulesAndKeys();
    void shippedCatalogMatchesKeys();
};

// QtTest calls this before every test function: the test catalog folder and English as the current
// language, so results do not follow the machine's locale.
void TestTextStrings::init()
{
    LocalizedText::setCatalogDirectory(QStringLiteral(QM_TEST_CATALOG_DIR));
    LocalizedText::setCurrentLanguage(QStringLiteral("en"));
}

// Clears both settings after each test, so what runs later sees no catalog folder and no fixed
// language.
void TestTextStrings::cleanup()
{
    LocalizedText::setCatalogDirectory(QString());
    LocalizedText::setCurrentLanguage(QString());
}

// Rows cover an exact language, a region code reading its base language (de_CH gives the de text),
// a key absent from the catalog reading its English default, a kept trailing blank, a language
// with no catalog reading English, and the shipped ja catalog.
void TestTextStrings::lookupPicksCatalogByLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("catalog text") << "de"
                                  << "Strings.Btn_Browse"
                                  << "Durchsuchen";
    QTest::newRow("other catalog") << "fr"
                                   << "Strings.Btn_Browse"
                                   << "Parcourir";
    QTest::newRow("region falls back") << "de_CH"
                                       << "Strings.Btn_Browse"
                                       << "Durchsuchen";
    QTest::newRow("key missing") << "de"
                                 << "Strings.Btn_Expeart"
                                 << "Expeart";
    QTest::newRow("trailing blank kept") << "de"
                                         << "SubWindowStrings.Lbl_ID"
                                         << "Kennung : ";
    QTest::newRow("no catalog") << "xx"
                                << "Strings.Btn_Browse"
                                << "Browse";
    QTest::newRow("shipped catalog") << "ja"
                                     << "Strings.Menu_File"
                                     << "ファイル";
    QTest::newRow("shipped catalog, region falls back") << "ja_JP"
                                                        << "Strings.Menu_File"
                                                        << "ファイル";
    QTest::newRow("shipped, key missing")
        << "ja"
        << "Strings.Btn_ServerOS" << QString::fromUtf8("/Users⇔ /home");
}

void TestTextStrings::lookupPicksCatalogByLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // The row's key must name a constant; read then takes the row's language explicitly, whatever
    // the current language is.
    const TextStrings::Entry* e = entry(key);
    QVERIFY(e);
    QCOMPARE(e->read(language), expected);
}

// An accessor called without a language reads the current one, an explicit language overrides it,
// and switching back to en gives the default again.
void TestTextStrings::emptyLanguageMeansCurrentLanguage()
{
    LocalizedText::setCurrentLanguage(QStringLiteral("fr"));
    QCOMPARE(Strings::Btn_Browse(), QStringLiteral("Parcourir"));
    QCOMPARE(Strings::Btn_Browse(QStringLiteral("de")), QStringLiteral("Durchsuchen"));
    LocalizedText::setCurrentLanguage(QStringLiteral("en"));
    QCOMPARE(Strings::Btn_Browse(), QStringLiteral("Browse"));
}

// Both constants share one English text yet read different de texts, so catalog lookup goes by the
// constant's key, not its English text.
void TestTextStrings::equalDefaultsHaveTheirOwnKeys()
{
    QCOMPARE(Strings::File_SaveShell(), Strings::Btn_SaveToShellScript());
    QCOMPARE(Strings::File_SaveShell(QStringLiteral("de")),
             QString::fromUtf8("Als Shell-Skript sichern …"));
    QCOMPARE(Strings::Btn_SaveToShellScript(QStringLiteral("de")),
             QStringLiteral("Skript sichern"));
}

void TestTextStrings::englishDefaults_data()
{
    // The rows are read here, before init() runs: fix the language now, so a
    // machine set to another language does not pick up its catalog.
    LocalizedText::setCurrentLanguage(QStringLiteral("en"));
    // The accessors run here with en current, so each row stores the English default already read.
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trailing blank") << Strings::Lbl_VolumeName() << "Volume Name: ";
    QTest::newRow("mark kept") << AboutWindowStrings::About() << "About Quillmere %s";
    QTest::newRow("ellipsis character")
        << Strings::Btn_SelectConfigFile() << QString::fromUtf8("Select Config File\u2026");
    QTest::newRow("three full stops")
        << Strings::Btn_AddScriptFile() << "Append ShellScript FIle...";
    QTest::newRow("curly quotes") << TooltipStrings::CheckBox_UseCompress()
                                  << QString::fromUtf8("This option specifies \u201c-C\u201d.");
    // Only the first line of this multi-line tooltip is compared, taken by section on the line
    // break.
    QTest::newRow("two blanks") << TooltipStrings::Btn_GenerateCmdLine().section(QLatin1Char('\n'),
                                                                                 0, 0)
                                << "To generate  the command line before Copy to Clipboard, Save "
                                   "As Shell Script, Mount It,";
    QTest::newRow("remove button") << SubWindowStrings::Btn_Remove() << "Remove";
    QTest::newRow("close") << CommonUIStrings::Close() << "CLose";
    // The only default allowed to be empty, matching the exception in modulesAndKeys.
    QTest::newRow("empty tooltip") << TooltipStrings::CheckBox_EnableOtherUserAccess() << "";
}

void TestTextStrings::englishDefaults()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestTextStrings::multiLineDefaults()
{
    // Multi-line defaults keep their line breaks; splitting on them gives the counts checked, four
    // lines here.
    const QStringList caution = Strings::Label_MountPointCaution().split(QLatin1Char('\n'));
    QCOMPARE(caution.size(), 4);
    QCOMPARE(caution.last(),
             QStringLiteral("Please exercise caution when performing this operation."));

    const QStringList result = TooltipStrings::TF_Rsult().split(QLatin1Char('\n'));
    QCOMPARE(result.size(), 4);
    QCOMPARE(result.at(2), QStringLiteral("OR , To Copy for edit with favalit editor. "));

    QCOMPARE(TooltipStrings::Btn_RemoveServer().split(QLatin1Char('\n')).size(), 4);

    const QString about = AboutWindowStrings::AboutText();
    QVERIFY(!about.endsWith(QLatin1Char('\n')));
    QVERIFY(!about.contains(QLatin1Char('\r')));
    const QStringList lines = about.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 39);
    // These are 1-based line numbers, hence at(empty - 1); the number is shown when the check
    // fails.
    for (int empty : {3, 7, 8, 9, 13, 16, 20, 25, 29, 33})
        QVERIFY2(lines.at(empty - 1).isEmpty(), qPrintable(QString::number(empty)));
    QCOMPARE(lines.at(5),
             QStringLiteral("February 12, 2026 [Thursday, February 12, 2026 (Reiwa 8)]"));
    QCOMPARE(lines.at(26), QString::fromUtf8("\u30fbThe history feature remains unimplemented."));
    QCOMPARE(lines.last(), QStringLiteral("January 15, 2026 [Thursday, January 15, 2026]"));

    const QString notice = AboutWindowStrings::Label_AboutCopyright();
    QVERIFY(!notice.isEmpty());
    QVERIFY(!notice.contains(QLatin1Char('\n')));
}

// Each entry is visited once: keys must be unique and are counted per module by the part before
// the first dot, so Strings.Btn_Browse counts toward Strings.
void TestTextStrings::modulesAndKeys()
{
    QHash<QString, int> perModule;
    QSet<QString> keys;
    for (const auto& e : TextStrings::all()) {
        const QString key = QString::fromLatin1(e.key);
        QVERIFY2(!keys.contains(key), e.key);
        keys.insert(key);
        ++perModule[key.section(QLatin1Char('.'), 0, 0)];
        // Without a catalog every constant reads its own default.
        QCOMPARE(e.read(QString()), e.englishDefault);
        if (key != QLatin1String("TooltipStrings.CheckBox_EnableOtherUserAccess"))
            QVERIFY2(!e.englishDefault.isEmpty(), e.key);
    }
    // Fixes how many constants each module has, 94 in all; adding or removing a constant changes
    // these counts.
    const QHash<QString, int> expected{{"Strings", 49},           {"TooltipStrings", 19},
                                       {"HintStrings", 4},        {"SubWindowStrings", 9},
                                       {"AboutWindowStrings", 3}, {"MPStrings", 2},
                                       {"CommonUIStrings", 3},    {"UnMountStrings", 5}};
    QCOMPARE(perModule, expected);
    // These keys must exist spelled exactly as written here.
    QVERIFY(keys.contains(QStringLiteral("Strings.Btn_Expeart")));
    QVERIFY(keys.contains(QStringLiteral("Strings.CheckBox_UseCopression")));
    QVERIFY(keys.contains(QStringLiteral("Strings.TF_RegisterdServerList")));
}

void TestTextStrings::shippedCatalogMatchesKeys()
{
    // A catalog text under a key that no constant has would never be shown.
    const QHash<QString, QString> ja =
        catalogSource(QStringLiteral(QM_SOURCE_DIR "/translations/quillmere_ja.ts"));
    // The file must yield at least one translation, so a missing or unreadable file fails here
    // instead of passing with no checks.
    QVERIFY(!ja.isEmpty());
    for (auto it = ja.cbegin(); it != ja.cend(); ++it) {
        const TextStrings::Entry* e = entry(it.key());
        QVERIFY2(e, qPrintable(it.key()));
        // The users of a text with "%s" fill the mark; a translation must keep it.
        if (e->englishDefault.contains(QLatin1String("%s")))
            QVERIFY2(it.value().contains(QLatin1String("%s")), e->key);
        // Reading the key in ja must return the catalog text unchanged.
        QCOMPARE(e->read(QStringLiteral("ja")), it.value());
    }
}

// Builds a main that runs the test object without a GUI application; the moc include supplies the
// meta-object code for the Q_OBJECT class defined in this file.
QTEST_GUILESS_MAIN(TestTextStrings)
#include "tst_textstrings.moc"
