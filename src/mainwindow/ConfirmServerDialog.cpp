/*
 * Builds the parts that the add and remove confirmation dialogs share. A subclass passes its name
 * and height, makes its rows with NewServerRows, its icon well and buttons, and calls
 * SetKeyButtons last, once every child exists. Return and Escape are caught both in keyPressEvent
 * and by a filter on every child, and PressKeyButton maps them to the chosen buttons. The rows and
 * the icon preview read the Basic panel of the main window, if one is open. Confirm closes the
 * dialog before calling the chosen change on the main window.
 */
#include "mainwindow/ConfirmServerDialog.h"

#include "core/BundlePictures.h"
#include "core/TextStrings.h"
#include "mainwindow/Window_Main.h"
#include "panels/Container_BasicPanel.h"
#include "panels/ControlPlacement.h"
#include "panels/FixedColours.h"
#include "panels/ImageWell.h"
#include "panels/OptionCB_WithTextField.h"
#include "panels/WindowFit.h"

#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The user-name field's tooltip, the same in every language.
const QString UserNameTooltip = QStringLiteral("環境変数 'USER' から取得しました。");
// The rows: a label column and a field column.
constexpr int LabelLeft = 20;
// With FieldLeft at 180, labels span 20 to 170 and leave a 10-pixel gap; for top 50 the rows start
// at 50, 80, 110 and 140.
constexpr int LabelWidth = 150;
constexpr int FieldWidth = 310;
constexpr int RowStep = 30;
} // namespace

ConfirmServerDialog::ConfirmServerDialog(const char* name, int height)
{
    // The subclass's name becomes the object name.
    setObjectName(QLatin1String(name));
    setAttribute(Qt::WA_DeleteOnClose);
    // No title bar: no title, no close box, no minimize or zoom button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    setFixedSize(Width, height);
    setSizeGripEnabled(false);
    // Without a title bar the window manager may draw no border either.
    FixedColours::AddEdge(this);
}

// Out of line, where the forward-declared types used by members are complete.
ConfirmServerDialog::~ConfirmServerDialog() = default;

Container_BasicPanel* ConfirmServerDialog::BasicPanel()
{
    // existing() never makes a main window, so the dialogs work without one and get null.
    Window_Main* main = Window_Main::existing();
    return main ? main->Container_BasicPanel1() : nullptr;
}

QLabel* ConfirmServerDialog::NewLabel(const char* name, const QString& text, const QRect& where,
                                      const QColor& colour)
{
    auto* label = AddControl(
        Place(new QLabel(text, this), name, where.x(), where.y(), where.width(), where.height()));
    FixedColours::SetLabelColour(label, colour);
    return label;
}

ConfirmServerDialog::ServerRows
ConfirmServerDialog::NewServerRows(const char* const (&labelNames)[4], int top)
{
    // The text order matches labelNames and the fields below: ID, server, user name, server path.
    const QString texts[] = {SubWindowStrings::Lbl_ID(), SubWindowStrings::Lbl_ServerNameOrIp(),
                             SubWindowStrings::Lbl_UserName(), SubWindowStrings::Lbl_ServerPath()};
    QLabel* labels[4];
    for (int i = 0; i < 4; ++i) {
        // Each label sits one pixel below its 22-high field, as it is only 20 high.
        labels[i] = NewLabel(labelNames[i], texts[i],
                             QRect(LabelLeft, top + 1 + i * RowStep, LabelWidth, 20), Qt::black);
        labels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    const char* const fieldNames[] = {"TF_ID", "TF_ServerNameOrIP", "TF_UserName", "TF_ServerPath"};
    QLineEdit* fields[4];
    for (int i = 0; i < 4; ++i) {
        fields[i] = AddControl(Place(new QLineEdit(this), fieldNames[i], FieldLeft,
                                     top + i * RowStep, FieldWidth, 22));
        fields[i]->setReadOnly(true);
        fields[i]->setFrame(true);
        // Black on white in every colour group, so the read-only fields look the same whether the
        // window is active, inactive or disabled.
        SetBlackOnWhite(fields[i], {QPalette::Active, QPalette::Inactive, QPalette::Disabled});
    }
    // Index 2 is the user-name field.
    fields[2]->setToolTip(UserNameTooltip);

    return ServerRows{labels[0], labels[1], labels[2], labels[3],
                      fields[0], fields[1], fields[2], fields[3]};
}

ImageWell* ConfirmServerDialog::NewIconWell(const QRect& where)
{
    auto* well = new ImageWell(this);
    // The preview is drawn at the well's opening, not when it is made.
    AddControl(
        Place(well, "ImageViewer_IconPlace", where.x(), where.y(), where.width(), where.height()),
        [this, well] { ShowIconPreview(well); });
    well->setFocusPolicy(Qt::NoFocus);
    return well;
}

QPushButton* ConfirmServerDialog::NewButton(const char* name, const QString& text,
                                            const QRect& where)
{
    auto* button = AddControl(Place(new QPushButton(text, this), name, where.x(), where.y(),
                                    where.width(), where.height()));
    // Only the dialog decides what Return presses.
    button->setAutoDefault(false);
    return button;
}

void ConfirmServerDialog::SetKeyButtons(QPushButton* onReturn, QPushButton* onEscape)
{
    mReturnButton = onReturn;
    mEscapeButton = onEscape;
    mReturnButton->setDefault(true);
    // The keys reach the dialog before any control can take them.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool ConfirmServerDialog::PressKeyButton(int key)
{
    QPushButton* button = nullptr;
    switch (key) {
    case Qt::Key_Return:
    // The keypad Enter key counts as Return.
    case Qt::Key_Enter:
        button = mReturnButton;
        break;
    case Qt::Key_Escape:
        button = mEscapeButton;
        break;
    default:
        return false;
    }
    // A hidden or disabled button is not clicked, yet the key still counts as handled and is
    // swallowed.
    if (button && button->isVisible() && button->isEnabled())
        button->click();
    return true;
}

void ConfirmServerDialog::keyPressEvent(QKeyEvent* event)
{
    // Other keys get QDialog's default handling.
    if (!PressKeyButton(event->key()))
        QDialog::keyPressEvent(event);
}

bool ConfirmServerDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Claiming Return and Escape here keeps a focused child, such as a line edit, from acting on
    // them.
    if (event->type() == QEvent::KeyPress && PressKeyButton(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

QImage ConfirmServerDialog::IconPreview(bool ticked, const QString& iconPath)
{
    const QString path = iconPath.trimmed();
    // Only a regular file is read: a pipe or a device could keep the reader
    // waiting for ever.
    if (ticked && !path.isEmpty() && QFileInfo(path).isFile()) {
        // An unreadable or corrupt file yields a null image, which falls through to NoIconImage.
        const QImage picture = QImageReader(path).read();
        if (!picture.isNull())
            return picture;
    }
    return NoIconImage();
}

void ConfirmServerDialog::ShowIconPreview(ImageWell* well)
{
    Container_BasicPanel* basic = BasicPanel();
    if (!basic) {
        // With no main window the well still gets a picture.
        well->SetImage(NoIconImage());
        return;
    }
    well->SetImage(IconPreview(basic->CheckBox_SelectIconFile()->isChecked(),
                               basic->TF_IconFilePath()->text()));
    // Repaints the well with its new image.
    well->update();
}

void ConfirmServerDialog::CopyServerFields(const ServerRows& rows, bool trimmed)
{
    Container_BasicPanel* basic = BasicPanel();
    if (!basic)
        return;
    auto copy = [trimmed](QLineEdit* to, const QLineEdit* from) {
        // Trimming applies to the copied text only; the Basic panel's fields stay as they are.
        to->setText(trimmed ? from->text().trimmed() : from->text());
    };
    copy(rows.id, basic->TF_ID());
    copy(rows.server, basic->TF_ServerNameOrIP());
    copy(rows.serverPath, basic->TF_ServerPath());
    copy(rows.userName, basic->TF_UserName());
}

void ConfirmServerDialog::Confirm(void (Window_Main::*change)())
{
    // Closed first: a save that fails is told with the dialog out of the way.
    accept();
    // The main window can be gone by now; then nothing changes.
    if (Window_Main* main = Window_Main::existing())
        (main->*change)();
}

void ConfirmServerDialog::PrepareOver(QWidget* parent)
{
    // Passing the current flags keeps Qt::Dialog and the titleless hint, which the one-argument
    // setParent would drop.
    if (parent)
        setParent(parent, windowFlags());
    setWindowModality(Qt::WindowModal);
    // Before the opening places the dialog by its size.
    WindowFit::Fit(this);
    Open();
}

void ConfirmServerDialog::ShowModalOver(QWidget* parent)
{
    PrepareOver(parent);
    // Blocks until done() ends the dialog.
    exec();
}

void ConfirmServerDialog::OpenOver(QWidget* parent)
{
    PrepareOver(parent);
    // Returns at once; the dialog stays open and modal.
    show();
}

void ConfirmServerDialog::done(int result)
{
    // The controls close before QDialog ends the dialog.
    Close();
    QDialog::done(result);
}
