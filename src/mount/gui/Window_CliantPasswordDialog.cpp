/*
 * A modal dialog that shows a prompt seen in the shell's output and sends the typed password to
 * the background shell. The console pushes the prompt onto Globals::mPromptStack before exec.
 * Event_Opening runs when the dialog is shown: it pops that prompt into the read-only prompt field
 * and starts the password field's timer. Submit is the only way out: it hands a PasswordAnswer to
 * listeners through AnswerGiven, sends the password, wipes the local copy and closes. The static
 * notices are the console's lines for a password that was not read.
 */
#include "mount/gui/Window_CliantPasswordDialog.h"

#include "platform/SecretWipe.h"

#include "core/GlobalsShell.h"
#include "core/TextStrings.h"
#include "core/gui/BMUtility.h"
#include "mount/PasswordAnswer.h"
#include "mount/ShellPrompts.h"
#include "panels/ControlPlacement.h"
#include "panels/DesclosePassword_TextField.h"
#include "panels/FixedColours.h"
#include "panels/MainWindowServices.h"
#include "panels/WindowFit.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
using SecretWipe::wipe;
} // namespace

Window_CliantPasswordDialog::Window_CliantPasswordDialog()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Window_CliantPasswordDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setFixedSize(540, 138);
    setWindowTitle(UnMountStrings::Window_CliantPassword());
    CreateControls();
}

Window_CliantPasswordDialog::~Window_CliantPasswordDialog() = default;

QString Window_CliantPasswordDialog::DroppedNotice()
{
    return QStringLiteral("The password was not sent: no program was reading a password.");
}

QString Window_CliantPasswordDialog::RefusedNotice()
{
    return QStringLiteral(
        "The password was not sent: it holds a line end or another control character.");
}

QString Window_CliantPasswordDialog::TooLongNotice()
{
    return QStringLiteral("The password was not sent: it is longer than a terminal line takes "
                          "(%1 bytes).")
        .arg(ShellPrompts::MaxLineBytes - 1);
}

QString Window_CliantPasswordDialog::TakenBackNotice()
{
    return QStringLiteral("The password was taken back: no program read it.");
}

void Window_CliantPasswordDialog::CreateControls()
{
    mBtn_Submit = AddControl(
        Place(new QPushButton(MPStrings::Btn_Submit(), this), "Btn_Submit", 438, 98, 80, 20));
    mBtn_Submit->setDefault(true);
    connect(mBtn_Submit, &QPushButton::clicked, this, [this] { Btn_Submit_Pressed(); });

    mTextField_Password = AddControl(
        Place(new DesclosePassword_TextField(this), "TextField_Password", 207, 66, 219, 22));
    SetBlackOnWhite(mTextField_Password, {QPalette::Active, QPalette::Inactive});

    mLabel_Password = AddControl(
        Place(new QLabel(MPStrings::Lbl_Password(), this), "Label_Password", 20, 66, 185, 20));
    FixedColours::SetLabelColour(mLabel_Password, Qt::black);

    mTextField_ServerPrompt = AddControl(Place(new QLineEdit(QStringLiteral("Password:"), this),
                                               "TextField_ServerPrompt", 18, 20, 500, 22));
    mTextField_ServerPrompt->setReadOnly(true);
    SetBlackOnWhite(mTextField_ServerPrompt, {QPalette::Active, QPalette::Inactive});

    // Tab runs from Submit to the password field, then on to the prompt field.
    setTabOrder(mBtn_Submit, mTextField_Password);
    setTabOrder(mTextField_Password, mTextField_ServerPrompt);
}

void Window_CliantPasswordDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Open(); // once: the controls' openings, then Event_Opening
}

void Window_CliantPasswordDialog::Event_Opening()
{
    WindowFit::Fit(this);
    if (MainWindowServices* main = MainWindowServices::Current())
        BMUtility::SetWindowPositionFromParent(dynamic_cast<QWidget*>(main), this);
    // With no prompt stack, or nothing to pop, the prompt field is left empty.
    const QVariant prompt = Globals::mPromptStack ? Globals::mPromptStack->Pop() : QVariant();
    mTextField_ServerPrompt->setText(prompt.toString());
    mTextField_ServerPrompt->repaint();
    mTextField_Password->setFocus();
    mTextField_Password->StartTimer(RevealPeriodMs);
}

void Window_CliantPasswordDialog::Btn_Submit_Pressed()
{
    // Blanks around the password are dropped. The field is cleared at once, so the text does not
    // stay on screen.
    QString password = mTextField_Password->text().trimmed();
    mTextField_Password->StopTimer();
    mTextField_Password->clear();

    auto* answer = new PasswordAnswer(Globals::mAsyncShell.get());
    // AnswerGiven is emitted before Send. This lets the console connect to the answer's Finished
    // signal before any outcome can be reported.
    emit AnswerGiven(answer);
    answer->Send(password);
    wipe(password);

    // Setting mSubmitted before Close lets closeEvent accept the close instead of ignoring it.
    mSubmitted = true;
    Close();
    done(QDialog::Accepted);
}

void Window_CliantPasswordDialog::closeEvent(QCloseEvent* event)
{
    // Submit is the only way out.
    if (!mSubmitted)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void Window_CliantPasswordDialog::reject()
{
    // Escape does not close the dialog: Submit is the only way out.
}
