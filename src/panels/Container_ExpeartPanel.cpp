/*
 * Builds the Expert panel's controls at fixed positions and connects each to its handlers. The
 * opening handlers, registered through AddControl, give the plain option boxes their sshfs option
 * text and link each box that has a field to that field, its formats and its default. After that
 * the panel acts only on user events. The file button fills the configuration path, ticking the
 * alias box proposes an alias from the Basic panel's user and server fields, and the port field
 * selects its text when it gains focus. The terminal menu writes the chosen path and program into
 * the App object.
 */
#include "panels/Container_ExpeartPanel.h"

#include "core/BMString.h"
#include "core/TextStrings.h"
#include "core/gui/App.h"
#include "core/gui/BMUtility.h"
#include "panels/Container_BasicPanel.h"
#include "panels/ControlFonts.h"
#include "panels/ControlPlacement.h"
#include "panels/KeyDownFilter.h"
#include "panels/MainWindowServices.h"
#include "panels/OptionCB_WithTextField.h"
#include "panels/OptionCheckBox.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace {

// Creates a check box of the given type with its caption and hands it to Place with the object
// name and rectangle, then sets its font and tooltip. Boxes without a tooltip pass an empty
// string.
template <typename Box>
Box* CheckBox(QWidget* parent, const char* name, int left, int top, int width, int height,
              const QString& caption, const QString& tooltip, const QFont& font)
{
    auto* box = Place(new Box(caption, parent), name, left, top, width, height);
    box->setFont(font);
    box->setToolTip(tooltip);
    return box;
}

// White field with black text whatever the appearance.
QLineEdit* Field(QWidget* parent, const char* name, int left, int top, int width, int height,
                 const QString& hint, const QFont& font)
{
    auto* field = Place(new QLineEdit(parent), name, left, top, width, height);
    field->setPlaceholderText(hint);
    field->setFont(font);
    SetBlackOnWhite(field, {QPalette::Active, QPalette::Inactive});
    // The palette is read back after SetBlackOnWhite so that its colours are kept. The placeholder
    // is then drawn black at alpha 110 of 255 in the active and inactive groups, so the hint reads
    // paler than typed text on the white field.
    QPalette pal = field->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        pal.setColor(group, QPalette::PlaceholderText, QColor(0, 0, 0, 110));
    field->setPalette(pal);
    return field;
}

} // namespace

Container_ExpeartPanel::Container_ExpeartPanel(QWidget* parent) : Container_Panel(parent)
{
    setObjectName(QStringLiteral("Container_ExpeartPanel"));
    resize(Width, Height);
    setFocusPolicy(Qt::NoFocus);

    // Captions use the mincho family list, while the port and alias fields take the panel's own
    // font, which the base constructor set to ControlFonts::System().
    const QFont mincho = ControlFonts::Named(ControlFonts::HiraginoMincho);
    const QFont system = font();

    // Each AddControl call also registers a lambda that runs at the panel's opening. Until then
    // the option strings, formats and field links set in those handlers are empty.
    mCheckBox_UseCompress =
        AddControl(CheckBox<OptionCheckBox>(this, "CheckBox_UseCompress", 319, 23, 221, 20,
                                            Strings::CheckBox_UseCopression(),
                                            TooltipStrings::CheckBox_UseCompress(), mincho),
                   [this] { CheckBox_UseCompress_Opening(); });

    mCheckBox_Reconnect =
        AddControl(CheckBox<OptionCheckBox>(this, "CheckBox_Reconnect", 319, 52, 220, 20,
                                            Strings::CheckBox_Reconnect(),
                                            TooltipStrings::CheckBox_Reconnect(), mincho),
                   [this] { CheckBox_Reconnect_Opening(); });
    // Reconnect starts ticked, while every other box starts unticked as Qt creates it.
    mCheckBox_Reconnect->setChecked(true);

    // Up to five digits; a validator, since an input mask would also take signs.
    mTF_StrictPortNum =
        AddControl(Field(this, "TF_StrictPortNum", 542, 85, 50, 22, PortHint(), system));
    mTF_StrictPortNum->setAlignment(Qt::AlignCenter);
    // Accepts from zero to five digits, so the field can also be emptied to show its placeholder
    // again.
    mTF_StrictPortNum->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,5}")), mTF_StrictPortNum));
    // The panel filters this field's events, so that each FocusIn it receives reaches
    // TF_StrictPortNum_FocusReceived through eventFilter.
    mTF_StrictPortNum->installEventFilter(this);

    mCheckBox_StrictPortNum = AddControl(
        CheckBox<OptionCB_WithTextField>(this, "CheckBox_StrictPortNum", 319, 86, 220, 20,
                                         Strings::CheckBox_StrictPortNum(),
                                         TooltipStrings::CheckBox_StrictPortNum(), mincho),
        [this] { CheckBox_StrictPortNum_Opening(); });

    mBtn_SelectConfigFile = AddControl(Place(new QPushButton(Strings::Btn_SelectConfigFile(), this),
                                             "Btn_SelectConfigFile", 273, 121, 180, 22));
    mBtn_SelectConfigFile->setFont(mincho);
    mBtn_SelectConfigFile->setAutoDefault(false);
    connect(mBtn_SelectConfigFile, &QPushButton::clicked, this,
            &Container_ExpeartPanel::Btn_SelectConfigFile_Pressed);

    mTF_SSHConfigFilePath = AddControl(Field(this, "TF_SSHConfigFilePath", 68, 156, 446, 22,
                                             HintStrings::TF_SSHConfigFilePath(), mincho));
    // The user cannot type here; the path comes only from the dialog that
    // Btn_SelectConfigFile_Pressed opens.
    mTF_SSHConfigFilePath->setReadOnly(true);

    mCheckBox_SelectConfigFile = AddControl(
        CheckBox<OptionCB_WithTextField>(this, "CheckBox_SelectConfigFile", 40, 121, 220, 20,
                                         Strings::CheckBox_SelectConfigFile(),
                                         TooltipStrings::CheckBox_SelectConfigFile(), mincho),
        [this] { CheckBox_SelectConfigFile_Opening(); });

    mCheckBox_SymLink =
        AddControl(CheckBox<OptionCheckBox>(this, "CheckBox_SymLink", 41, 84, 220, 20,
                                            Strings::CheckBox_FollowSymLinks(),
                                            TooltipStrings::CheckBox_SymLink(), mincho),
                   [this] { CheckBox_SymLink_Opening(); });

    mCheckBox_EnableOtherUserAccess = AddControl(
        CheckBox<OptionCheckBox>(this, "CheckBox_EnableOtherUserAccess", 40, 52, 220, 20,
                                 Strings::CheckBox_EnableOtherUser(),
                                 TooltipStrings::CheckBox_EnableOtherUserAccess(), mincho),
        [this] { CheckBox_EnableOtherUserAccess_Opening(); });

    mCheckBox_UseDefaultPermission = AddControl(
        CheckBox<OptionCheckBox>(this, "CheckBox_UseDefaultPermission", 40, 20, 220, 20,
                                 Strings::CheckBox_DefaultPermission(),
                                 TooltipStrings::CheckBox_UseDefaultPermission(), mincho),
        [this] { CheckBox_UseDefaultPermission_Opening(); });

    mPopupMenu_TermSelect =
        AddControl(Place(new QComboBox(this), "PopupMenu_TermSelect", 940, 200, 320, 20),
                   [this] { PopupMenu_TermSelect_Opening(); });
    mPopupMenu_TermSelect->setFont(mincho);

    mCheckBox_ForceStartTerm =
        AddControl(CheckBox<QCheckBox>(this, "CheckBox_ForceStartTerm", 676, 200, 236, 20,
                                       Strings::CheckBox_ForceStartTerm(), QString(), mincho),
                   [this] { CheckBox_ForceStartTerm_Opening(); });
    mCheckBox_ForceStartTerm->setContextMenuPolicy(Qt::NoContextMenu);

    mTF_MakeAlias = AddControl(Field(this, "TF_MakeAlias", 704, 150, 390, 22, AliasHint(), system));
    // Each key typed in the alias field is first offered to TF_MakeAlias_KeyDown, whose answer
    // decides whether the key is swallowed.
    new KeyDownFilter(mTF_MakeAlias,
                      [this](const QString& key) { return TF_MakeAlias_KeyDown(key); });

    mCheckBox_MakeAlias = AddControl(
        CheckBox<OptionCB_WithTextField>(this, "CheckBox_MakeAlias", 676, 125, 413, 20,
                                         Strings::CheckBox_MakeAlias(), QString(), mincho),
        [this] { CheckBox_MakeAlias_Opening(); });

    // Connected directly rather than as an opening handler, so an alias is proposed each time the
    // box is ticked, from whatever the Basic panel holds at that moment.
    connect(mCheckBox_MakeAlias, &QCheckBox::toggled, this,
            &Container_ExpeartPanel::CheckBox_MakeAlias_ValueChanged);

    // Keyboard focus order; the path field and the compression box share a place.
    const QList<QWidget*> tabOrder{mCheckBox_UseDefaultPermission,
                                   mCheckBox_EnableOtherUserAccess,
                                   mCheckBox_SymLink,
                                   mCheckBox_SelectConfigFile,
                                   mBtn_SelectConfigFile,
                                   mTF_SSHConfigFilePath,
                                   mCheckBox_UseCompress,
                                   mCheckBox_Reconnect,
                                   mCheckBox_StrictPortNum,
                                   mTF_StrictPortNum,
                                   mCheckBox_MakeAlias,
                                   mTF_MakeAlias,
                                   mCheckBox_ForceStartTerm,
                                   mPopupMenu_TermSelect};
    // Links each neighbouring pair in the list, so the 14 widgets need 13 calls.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // Runs last, once every caption exists. Any control whose text overflows its box then gets a
    // smaller font.
    ControlFonts::FitTexts(this);
}

void Container_ExpeartPanel::CheckBox_UseCompress_Opening()
{
    // Each option text here ends in a blank, as do the formats of the boxes that have a field.
    mCheckBox_UseCompress->SetOptionStr(QStringLiteral("-C "));
}

void Container_ExpeartPanel::CheckBox_Reconnect_Opening()
{
    mCheckBox_Reconnect->SetOptionStr(QStringLiteral("-o reconnect "));
}

// Runs on every FocusIn of the port field, whether the focus comes from Tab, the mouse or the
// program.
void Container_ExpeartPanel::TF_StrictPortNum_FocusReceived()
{
    // After the focus event, so that a mouse press placing the cursor does not
    // undo the selection.
    QTimer::singleShot(0, mTF_StrictPortNum, &QLineEdit::selectAll);
}

void Container_ExpeartPanel::CheckBox_StrictPortNum_Opening()
{
    // The port box uses one format for both forms, with %s standing for the field's text. Its
    // default is 22, the same text as PortHint.
    mCheckBox_StrictPortNum->mFormatStr = QStringLiteral("-p %s ");
    mCheckBox_StrictPortNum->mFormatPlainStr = QStringLiteral("-p %s ");
    mCheckBox_StrictPortNum->mTextField = mTF_StrictPortNum;
    mCheckBox_StrictPortNum->mDefaultValue = QStringLiteral("22");
}

void Container_ExpeartPanel::Btn_SelectConfigFile_Pressed()
{
    // The dialog starts in the home folder when that exists as a directory, and otherwise with an
    // empty start folder.
    const Platform& platform = Platform::get();
    const QString home = platform.folders->homeFolder();
    const QString start = QFileInfo(home).isDir() ? home : QString();
    const QString path =
        platform.fileDialogs->openFile(window(), QString(), start, QString(), false);
    // An empty answer, or a path that ends in a slash, leaves the earlier path in the field.
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        mTF_SSHConfigFilePath->setText(path);
}

void Container_ExpeartPanel::CheckBox_SelectConfigFile_Opening()
{
    // Two forms of the same option with %s standing for the path: mFormatStr wraps the path in
    // single quotes and mFormatPlainStr leaves it bare.
    mCheckBox_SelectConfigFile->mFormatStr = QStringLiteral("-F '%s' ");
    mCheckBox_SelectConfigFile->mFormatPlainStr = QStringLiteral("-F %s ");
    mCheckBox_SelectConfigFile->mTextField = mTF_SSHConfigFilePath;
}

void Container_ExpeartPanel::CheckBox_SymLink_Opening()
{
    mCheckBox_SymLink->SetOptionStr(QStringLiteral("-o follow_symlinks "));
}

void Container_ExpeartPanel::CheckBox_EnableOtherUserAccess_Opening()
{
    mCheckBox_EnableOtherUserAccess->SetOptionStr(QStringLiteral("-o allow_other "));
}

void Container_ExpeartPanel::CheckBox_UseDefaultPermission_Opening()
{
    mCheckBox_UseDefaultPermission->SetOptionStr(QStringLiteral("-o default_permissions "));
}

void Container_ExpeartPanel::PopupMenu_TermSelect_Opening()
{
    // Without an App object the menu stays empty, and the App has no terminal to record.
    const App* app = App::instance();
    {
        const QSignalBlocker quiet(mPopupMenu_TermSelect);
        if (app) {
            for (const auto& entry : app->mTermList) {
                // Each row reads path, slash, program, and any double slash becomes a blank and a
                // slash. For example, /usr/bin/ and xterm give /usr/bin//xterm, shown as /usr/bin
                // /xterm.
                QString text = entry.first + QLatin1Char('/') + entry.second;
                text.replace(QStringLiteral("//"), QStringLiteral(" /"));
                // The row data keeps the path and the program apart, as the two-element list that
                // the selection handler reads back.
                mPopupMenu_TermSelect->addItem(text, QStringList{entry.first, entry.second});
                const int row = mPopupMenu_TermSelect->count() - 1;
                // The check mark goes on each row whose program equals the App's terminal program
                // as it was before this handler ran. No selection has been written yet.
                mPopupMenu_TermSelect->setItemData(
                    row, entry.second == app->mTerminalProgram ? Qt::Checked : Qt::Unchecked,
                    Qt::CheckStateRole);
            }
        }
    }
    // Connected only now, so that building the rows reaches the selection
    // handler once: the first row added is the selected one, and selecting it
    // makes the first entry the current terminal, as a choice does.
    connect(mPopupMenu_TermSelect, &QComboBox::currentIndexChanged, this,
            &Container_ExpeartPanel::PopupMenu_TermSelect_SelectionChanged);
    // With no rows, nothing is selected and the App's terminal stays as it was.
    if (mPopupMenu_TermSelect->count() > 0)
        PopupMenu_TermSelect_SelectionChanged(mPopupMenu_TermSelect->currentIndex());
}

void Container_ExpeartPanel::PopupMenu_TermSelect_SelectionChanged(int row)
{
    // A row of -1 arrives when the menu has no current row.
    if (row < 0)
        return;
    App* app = App::instance();
    const QStringList entry = mPopupMenu_TermSelect->itemData(row).toStringList();
    // Nothing is written without an App, or when the row data is not a path and program pair.
    if (!app || entry.size() != 2)
        return;
    app->mTerminalPath = entry.at(0);
    app->mTerminalProgram = entry.at(1);
}

void Container_ExpeartPanel::CheckBox_ForceStartTerm_Opening()
{
    const App* app = App::instance();
    // The box stays usable only when an App exists and its terminal list has at least one entry.
    mCheckBox_ForceStartTerm->setEnabled(app && !app->mTermList.isEmpty());
}

bool Container_ExpeartPanel::TF_MakeAlias_KeyDown(const QString& key)
{
    // The key's text is compared, so only the space character is swallowed; a tab or any other key
    // passes through.
    return key == QLatin1String(" ");
}

void Container_ExpeartPanel::CheckBox_MakeAlias_ValueChanged()
{
    // Only ticking the box proposes an alias; unticking it changes nothing.
    if (!mCheckBox_MakeAlias->isChecked())
        return;
    // The Basic panel is reached through the current main window. If either is missing, no alias
    // is proposed.
    MainWindowServices* window = MainWindowServices::Current();
    auto* basic =
        window ? qobject_cast<Container_BasicPanel*>(window->Container_BasicPanel1()) : nullptr;
    if (!basic)
        return;
    if (mTF_MakeAlias->text().isEmpty() &&
        BMUtility::IsTextFieldFilled(
            {basic->TF_VolumeName(), basic->TF_UserName(), basic->TF_ServerNameOrIP()}, true))
        return;
    // An alias with any character other than whitespace is kept. An empty or all-blank alias is
    // replaced.
    if (!mTF_MakeAlias->text().trimmed().isEmpty())
        return;
    // The two %s of User-%s-At-%s take the Basic panel's user name and server text, in that order.
    mTF_MakeAlias->setText(
        BMString::FormatString(QStringLiteral("User-%s-At-%s"),
                               {basic->TF_UserName()->text(), basic->TF_ServerNameOrIP()->text()}));
}

void Container_ExpeartPanel::CheckBox_MakeAlias_Opening()
{
    // Unlike the port and configuration boxes, the alias box keeps its link to its field but has
    // empty formats and no default.
    mCheckBox_MakeAlias->mTextField = mTF_MakeAlias;
    mCheckBox_MakeAlias->mDefaultValue.clear();
    mCheckBox_MakeAlias->mFormatPlainStr.clear();
    mCheckBox_MakeAlias->mFormatStr.clear();
}

bool Container_ExpeartPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only the port field's FocusIn is acted on here. Every event still goes on to the base
    // filter, which may bring a hidden panel into view before focus settles.
    if (watched == mTF_StrictPortNum && event->type() == QEvent::FocusIn)
        TF_StrictPortNum_FocusReceived();
    return Container_Panel::eventFilter(watched, event);
}
