#pragma once
// Asks for the password that a program in the background shell asked for:
// shows the prompt line (taken from the prompt stack when the dialog opens)
// and a masked field; Submit types the password into the shell, where the
// waiting program reads it, and closes the dialog. Submit is the only way out.
//
// The password goes through a PasswordAnswer: it is written only for a
// program that waits to read it without echo, and taken back from the
// terminal when nothing has read it shortly after; one holding a control
// character, or too long for a terminal line, is never written. AnswerGiven
// hands the answer over before it is sent, so that what becomes of it can be
// told. It is sent with one line end, and kept nowhere.

#include "core/gui/SharedWindow.h"
#include "panels/ControlHost.h"

#include <QDialog>

class DesclosePassword_TextField;
class PasswordAnswer;
class QLabel;
class QLineEdit;
class QPushButton;

class Window_CliantPasswordDialog : public QDialog,
                                    public ControlHost,
                                    public SharedWindow<Window_CliantPasswordDialog>
{
    Q_OBJECT
public:
    static constexpr int RevealPeriodMs = 250;

    // instance(): the open dialog, or a new one when none is open; closing
    // ends it. existing(): the open dialog, or null; never makes one.

    ~Window_CliantPasswordDialog() override;

    QPushButton* Btn_Submit() const { return mBtn_Submit; }
    DesclosePassword_TextField* TextField_Password() const { return mTextField_Password; }
    QLabel* Label_Password() const { return mLabel_Password; }
    QLineEdit* TextField_ServerPrompt() const { return mTextField_ServerPrompt; }

    void Btn_Submit_Pressed();

    // The console's lines when a password was dropped (nothing was reading),
    // refused (a control character), too long, or taken back (written, but
    // nothing read it).
    static QString DroppedNotice();
    static QString RefusedNotice();
    static QString TooLongNotice();
    static QString TakenBackNotice();

signals:
    // Submit made answer and is about to send it (see PasswordAnswer).
    void AnswerGiven(PasswordAnswer* answer);

protected:
    void Event_Opening() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    friend class SharedWindow<Window_CliantPasswordDialog>;
    Window_CliantPasswordDialog();
    void CreateControls();

    bool mSubmitted = false;
    QPushButton* mBtn_Submit = nullptr;
    DesclosePassword_TextField* mTextField_Password = nullptr;
    QLabel* mLabel_Password = nullptr;
    QLineEdit* mTextField_ServerPrompt = nullptr;
};
