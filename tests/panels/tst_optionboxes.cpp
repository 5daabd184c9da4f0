// Option check boxes: the pieces every box contributes to the command line.

#include "FakePlatform.h"
#include "PanelWindow.h"
#include "core/AppException.h"
#include "core/BMString.h"
#include "panels/OptionCB_WithTextField.h"
#include "panels/OptionCheckBox.h"

#include <QTest>

class TestOptionBoxes : public QObject
{
    Q_OBJECT
private slots:
    void pieces_data();
    void pieces();
    void unboundFieldRaisesNilObject();
    void fieldDestroyedRaisesNilObject();
};

void TestOptionBoxes::pieces_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("fieldText");
    // What the command-line builder makes of a ticked box: the quoted piece
    // (also the mount option) and the plain piece. For a plain box both are
    // its option text; unticked plain boxes give the empty text.
    QTest::addColumn<QString>("quoted");
    QTest::addColumn<QString>("plain");

    // Plain boxes: ticked gives their option text in both columns, and the unticked reconnect row
    // gives the empty text in both.
    QTest::newRow("default permissions") << "CheckBox_UseDefaultPermission" << true << ""
                                         << "-o default_permissions "
                                         << "-o default_permissions ";
    QTest::newRow("other users") << "CheckBox_EnableOtherUserAccess" << true << ""
                                 << "-o allow_other "
                                 << "-o allow_other ";
    QTest::newRow("symlinks") << "CheckBox_SymLink" << true << ""
                              << "-o follow_symlinks "
                              << "-o follow_symlinks ";
    QTest::newRow("compression") << "CheckBox_UseCompress" << true << ""
                                 << "-C "
                                 << "-C ";
    QTest::newRow("reconnect") << "CheckBox_Reconnect" << true << ""
                               << "-o reconnect "
                               << "-o reconnect ";
    QTest::newRow("reconnect unticked") << "CheckBox_Reconnect" << false << ""
                                        << ""
                                        << "";
    // The quoted piece wraps the path in single quotes; the plain piece inserts it bare.
    QTest::newRow("config file") << "CheckBox_SelectConfigFile" << true << "/home/u/.ssh/config"
                                 << "-F '/home/u/.ssh/config' "
                                 << "-F /home/u/.ssh/config ";
    // An empty path still yields the option: '' in the quoted piece, and two blanks in a row in
    // the plain one.
    QTest::newRow("config file empty") << "CheckBox_SelectConfigFile" << true << ""
                                       << "-F '' "
                                       << "-F  ";
    // For this text-field box the pieces come from the field's value even when unticked, because
    // the test formats CheckAndGetText's result directly.
    QTest::newRow("config file unticked") << "CheckBox_SelectConfigFile" << false << "/etc/c"
                                          << "-F '/etc/c' "
                                          << "-F /etc/c ";
    QTest::newRow("port typed") << "CheckBox_StrictPortNum" << true << "2222"
                                << "-p 2222 "
                                << "-p 2222 ";
    // Empty or blank-only port text falls back to the default 22, but text with other characters
    // is kept exactly, blanks included, so " 2222 " gives "-p  2222  ".
    QTest::newRow("port empty") << "CheckBox_StrictPortNum" << true << ""
                                << "-p 22 "
                                << "-p 22 ";
    QTest::newRow("port blanks only") << "CheckBox_StrictPortNum" << true << "   "
                                      << "-p 22 "
                                      << "-p 22 ";
    QTest::newRow("port with blanks kept") << "CheckBox_StrictPortNum" << true << " 2222 "
                                           << "-p  2222  "
                                           << "-p  2222  ";
    // Quoting keeps the path with its blank as one argument in the quoted piece; the plain piece
    // leaves it bare.
    QTest::newRow("icon") << "CheckBox_SelectIconFile" << true << "/a b/sshfs.icns"
                          << "-o modules=volicon,iconpath='/a b/sshfs.icns' "
                          << "-o modules=volicon,iconpath=/a b/sshfs.icns ";
    // The alias box has no format strings, so both columns hold the typed value itself.
    QTest::newRow("alias") << "CheckBox_MakeAlias" << true << "mnt"
                           << "mnt"
                           << "mnt";
}

void TestOptionBoxes::pieces()
{
    QFETCH(QString, box);
    QFETCH(bool, ticked);
    QFETCH(QString, fieldText);
    QFETCH(QString, quoted);
    QFETCH(QString, plain);

    // The boxes as the real panels set them up at opening.
    FakePlatform fake;
    const auto window = OpenPanelWindow();
    QList<QWidget*> panels{BasicPanel(*window), ExpertPanel(*window)};
    OptionCheckBox* plainBox = nullptr;
    OptionCB_WithTextField* fieldBox = nullptr;
    // The box is looked up by object name in both panels, as a plain box and as a text-field box,
    // keeping the first match of each kind.
    for (QWidget* panel : panels) {
        plainBox = plainBox ? plainBox : panel->findChild<OptionCheckBox*>(box);
        fieldBox = fieldBox ? fieldBox : panel->findChild<OptionCB_WithTextField*>(box);
    }
    // The box name goes into the failure message when neither panel has it.
    QVERIFY2(plainBox || fieldBox, qPrintable(box));

    if (plainBox) {
        plainBox->setChecked(ticked);
        // Calling twice checks that a plain box gives the same text for both pieces.
        QCOMPARE(plainBox->GetOptionStr(), quoted);
        QCOMPARE(plainBox->GetOptionStr(), plain);
        return;
    }

    QVERIFY(fieldBox->mTextField);
    // Field text is set before ticking, as a user would type it.
    fieldBox->mTextField->setText(fieldText);
    fieldBox->setChecked(ticked);
    // The builder asks once and fills both formats with the same value; the
    // alias box has no formats and yields the value itself.
    const QString value = fieldBox->CheckAndGetText();
    if (fieldBox->mFormatStr.isEmpty()) {
        QCOMPARE(value, quoted);
        return;
    }
    // Both formats receive the same single value, the way the builder fills them.
    QCOMPARE(BMString::FormatString(fieldBox->mFormatStr, {value}), quoted);
    QCOMPARE(BMString::FormatString(fieldBox->mFormatPlainStr, {value}), plain);
}

void TestOptionBoxes::unboundFieldRaisesNilObject()
{
    // A text-field box with no field bound throws NilObject when read, even with a default value
    // set, and the message names the box.
    OptionCB_WithTextField cb;
    cb.setObjectName("CheckBox_StrictPortNum");
    cb.mDefaultValue = "22";
    try {
        (void)cb.CheckAndGetText();
        QFAIL("no failure raised");
    } catch (const AppException& e) {
        QCOMPARE(e.errorNumber(), AppError::NilObject);
        QVERIFY(e.message().contains("CheckBox_StrictPortNum"));
    }
    // A plain box with nothing set yields nothing, ticked or not.
    OptionCheckBox plain;
    // With no option text assigned, a ticked plain box contributes nothing.
    plain.setChecked(true);
    QCOMPARE(plain.GetOptionStr(), QString());
}

void TestOptionBoxes::fieldDestroyedRaisesNilObject()
{
    // While the bound field exists, its empty text with no default gives an empty value; after the
    // field is destroyed at the end of the block, the same call must throw.
    OptionCB_WithTextField cb;
    {
        QLineEdit field;
        cb.mTextField = &field;
        QCOMPARE(cb.CheckAndGetText(), QString());
    }
    QVERIFY_THROWS_EXCEPTION(AppException, cb.CheckAndGetText());
}

QTEST_MAIN(TestOptionBoxes)
#include "tst_optionboxes.moc"
