/*
 * Builds the add-server confirmation dialog from ConfirmServerDialog's helpers, copies the server
 * fields into its rows each time it opens, and passes Add on to Window_Main::AddToServerList
 * through Confirm.
 */
#include "mainwindow/Window_ConfiremAddServer.h"

#include "core/TextStrings.h"
#include "core/gui/BMUtility.h"
#include "mainwindow/Window_Main.h"

#include <QPushButton>

Window_ConfiremAddServer::Window_ConfiremAddServer()
    : ConfirmServerDialog("Window_ConfiremAddServer", Height)
{
    mBtn_Add = NewButton("Btn_Add", SubWindowStrings::Btn_Add(), QRect(500, 241, 80, 20));
    connect(mBtn_Add, &QPushButton::clicked, this, [this] { Btn_Add_Pressed(); });
    mBtn_Cancel = NewButton("Btn_Cancel", SubWindowStrings::Btn_Cancel(), QRect(410, 241, 80, 20));
    connect(mBtn_Cancel, &QPushButton::clicked, this, [this] { Btn_Cancel_Pressed(); });

    mLbl_WindowRegister = NewLabel("Lbl_WindowRegister", SubWindowStrings::Lbl_WindowRegister(),
                                   QRect(20, 16, 560, 20), Qt::black);
    mRows = NewServerRows({"Lbl_ID", "Lbl_ServerNameOrIp", "Lbl_UserName", "Lbl_ServerPath"}, 50);
    mImageViewer_IconPlace = NewIconWell(QRect(FieldLeft, 172, 64, 64));

    // The first argument is the Return button and the second the Escape one; the remove dialog
    // passes Cancel for both.
    SetKeyButtons(mBtn_Add, mBtn_Cancel);
}

void Window_ConfiremAddServer::Event_Opening()
{
    // Placed relative to the main window when one is open, since existing() never makes one.
    BMUtility::SetWindowPositionFromParent(Window_Main::existing(), this);
    // Stored fields are trimmed, so the dialog shows them trimmed.
    CopyServerFields(mRows, true);
}

void Window_ConfiremAddServer::Btn_Add_Pressed()
{
    Confirm(&Window_Main::AddToServerList);
}

void Window_ConfiremAddServer::Btn_Cancel_Pressed()
{
    reject();
}
