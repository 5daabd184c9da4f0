#pragma once
// The dialog in which the user confirms that the selected server is to be
// removed. Beside a blinking caution icon it shows the Basic panel's four
// server fields exactly as they stand there, and a preview of the volume
// icon. Remove takes the selected server out of the main window's list and
// marks the list as changed; Cancel changes nothing. Return and Escape both
// press Cancel, whatever has the focus: no key removes a server.

#include "core/gui/SharedWindow.h"
#include "mainwindow/ConfirmServerDialog.h"

class Flush_Canvas;
class QPainter;

class Window_ConfiremRemoveServer : public ConfirmServerDialog,
                                    public SharedWindow<Window_ConfiremRemoveServer>
{
    Q_OBJECT
public:
    static constexpr int Height = 320;

    // Control accessors, one per control.
    QLabel* Lbl_WindowRemove() const { return mLbl_WindowRemove; }
    QLabel* Label2() const { return mRows.idLabel; }
    QLabel* Label3() const { return mRows.serverLabel; }
    QLabel* Label4() const { return mRows.userNameLabel; }
    QLabel* Label5() const { return mRows.serverPathLabel; }
    QLineEdit* TF_ID() const { return mRows.id; }
    QLineEdit* TF_ServerNameOrIP() const { return mRows.server; }
    QLineEdit* TF_UserName() const { return mRows.userName; }
    QLineEdit* TF_ServerPath() const { return mRows.serverPath; }
    ImageWell* ImageViewer_IconPlace() const { return mImageViewer_IconPlace; }
    QPushButton* Btn_OK() const { return mBtn_OK; }
    QPushButton* Btn_Cancel() const { return mBtn_Cancel; }
    Flush_Canvas* Canvas_AlartIcon() const { return mCanvas_AlartIcon; }

    void Btn_OK_Pressed();
    void Btn_Cancel_Pressed();
    // Draws the caution icon in one blink phase and only an outline in the
    // colour of the window's standard fill in the other.
    void Canvas_AlartIcon_Paint(Flush_Canvas* canvas, QPainter& g);

protected:
    void Event_Opening() override;

private:
    friend class SharedWindow<Window_ConfiremRemoveServer>;
    Window_ConfiremRemoveServer();

    QPushButton* mBtn_OK = nullptr;
    QPushButton* mBtn_Cancel = nullptr;
    QLabel* mLbl_WindowRemove = nullptr;
    ServerRows mRows;
    Flush_Canvas* mCanvas_AlartIcon = nullptr;
    ImageWell* mImageViewer_IconPlace = nullptr;
};
