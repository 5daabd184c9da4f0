#pragma once
// The dialog in which the user confirms that a server is to be registered. It
// shows the Basic panel's four server fields trimmed, as they will be stored,
// and a preview of the volume icon. Add appends the server to the main
// window's list and marks the list as changed; Cancel changes nothing. Return
// presses Add, Escape presses Cancel.

#include "core/gui/SharedWindow.h"
#include "mainwindow/ConfirmServerDialog.h"

class Window_ConfiremAddServer : public ConfirmServerDialog,
                                 public SharedWindow<Window_ConfiremAddServer>
{
    Q_OBJECT
public:
    static constexpr int Height = 271;

    // Control accessors, one per control.
    QLabel* Lbl_WindowRegister() const { return mLbl_WindowRegister; }
    QLabel* Lbl_ID() const { return mRows.idLabel; }
    QLabel* Lbl_ServerNameOrIp() const { return mRows.serverLabel; }
    QLabel* Lbl_UserName() const { return mRows.userNameLabel; }
    QLabel* Lbl_ServerPath() const { return mRows.serverPathLabel; }
    QLineEdit* TF_ID() const { return mRows.id; }
    QLineEdit* TF_ServerNameOrIP() const { return mRows.server; }
    QLineEdit* TF_UserName() const { return mRows.userName; }
    QLineEdit* TF_ServerPath() const { return mRows.serverPath; }
    ImageWell* ImageViewer_IconPlace() const { return mImageViewer_IconPlace; }
    QPushButton* Btn_Add() const { return mBtn_Add; }
    QPushButton* Btn_Cancel() const { return mBtn_Cancel; }

    void Btn_Add_Pressed();
    void Btn_Cancel_Pressed();

protected:
    void Event_Opening() override;

private:
    friend class SharedWindow<Window_ConfiremAddServer>;
    Window_ConfiremAddServer();

    QPushButton* mBtn_Add = nullptr;
    QPushButton* mBtn_Cancel = nullptr;
    QLabel* mLbl_WindowRegister = nullptr;
    ServerRows mRows;
    ImageWell* mImageViewer_IconPlace = nullptr;
};
