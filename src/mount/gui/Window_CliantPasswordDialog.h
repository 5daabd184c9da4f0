#pragma once
// Asks for the password that a program in the background shell asked for:
// shows the prompt line (taken from the prompt stack when the dialog opens)
// and a masked field; Submit types the password into the shell, where the
// waiting program reads it, and closes the dialog. Submit is the only way out.
//
// The password is written only while a program other than the shell holds
// the shell's terminal and reads a line from it without echo, as password
// readers do (otherwise it would show, and the shell would run it as a
// command line); otherwise it is dropped and PasswordDropped is raised. A
// password holding a line end or another control character is never
// written (PasswordRefused). It is sent with one line end, and kept nowhere.

#include "core/gui/SharedWindow.h"
#include "panels/ControlHost.h"

#include <QDialog>

class DesclosePassword_TextField;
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

    // The console's line when a password was dropped.
    static QString DroppedNotice();
    // The console's line when a password was refused.
    static QString RefusedNotice();

signals:
    // Submit found no program reading the terminal: nothing was written.
    void PasswordDropped();
    // The password held a control character: nothing was written.
    void PasswordRefused();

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
