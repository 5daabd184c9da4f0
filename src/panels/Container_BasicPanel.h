#pragma once
// The Basic option panel: the server side of a mount (identifier, server,
// user name, remote directory, password) on the left, the local side (mount
// point under the volumes folder, volume name, volume icon) on the right.
//
// The panel holds and edits these values; the main window reads and writes its
// fields. Its own behaviour: the user-name and remote-directory defaults from
// the login name, the "/Users" and "/home" swap, the mount-point key filter,
// keeping the main window's volume name in step with the volume-name field,
// choosing or dropping a volume icon, opening the local-network search and
// asking the main window to suggest the local names.

#include "panels/Container_Panel.h"

class DesclosePassword_TextField;
class Flush_Label;
class ImageWell;
class OptionCB_WithTextField;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;

class Container_BasicPanel : public Container_Panel
{
    Q_OBJECT
public:
    static constexpr int Width = 1280;
    static constexpr int Height = 240;

    explicit Container_BasicPanel(QWidget* parent = nullptr);

    // The controls other parts of the program use.
    QLineEdit* TF_ServerPath() const { return mTF_ServerPath; }
    QLineEdit* TF_UserName() const { return mTF_UserName; }
    QLineEdit* TF_ServerNameOrIP() const { return mTF_ServerNameOrIP; }
    QLineEdit* TF_ID() const { return mTF_ID; }
    ImageWell* ImageViewer_IconPlace() const { return mImageViewer_IconPlace; }
    QLineEdit* TF_IconFilePath() const { return mTF_IconFilePath; }
    OptionCB_WithTextField* CheckBox_SelectIconFile() const { return mCheckBox_SelectIconFile; }
    QLineEdit* TF_VolumeName() const { return mTF_VolumeName; }
    QLineEdit* TF_MountPoint() const { return mTF_MountPoint; }
    QPushButton* DesktopButton_ServerOS() const { return mDesktopButton_ServerOS; }
    DesclosePassword_TextField* DesclosePassword_TextField1() const
    {
        return mDesclosePassword_TextField1;
    }

    // The placeholder of the four required fields.
    static QString RequiredFieldsHint() { return QStringLiteral("Required fields"); }

    // Handlers, named after their control and event.
    void TF_ServerPath_Opening();
    void TF_UserName_Opening();
    void Lbl_ServerSide_Opening();
    void ImageViewer_IconPlace_Opening();
    void ImageViewer_IconPlace_DropObject(const QStringList& files);
    void Btn_SelectIconFile_Pressed();
    void CheckBox_SelectIconFile_Opening();
    void TF_VolumeName_TextChanged();
    // Answers true to swallow the key: only letters, digits, "_", "-" and the
    // editing keys (Backspace, Delete, Left, Right, Tab) reach the field.
    bool TF_MountPoint_KeyDown(const QString& key);
    void Canvas_AlartIcon_Paint(QPainter& g);
    void Btn_SetupCliantInfo_Pressed();
    void Btn_Braows_Pressed();
    void DesktopButton_ServerOS_Pressed();
    void DesclosePassword_TextField1_Opening();
    void DesclosePassword_TextField1_Closing();

    // The "/Users" and "/home" swap of a remote directory.
    static QString SwapServerOS(const QString& path);

private:
    QLineEdit* mTF_ServerPath = nullptr;
    QLabel* mLbl_ServerPath = nullptr;
    QLineEdit* mTF_UserName = nullptr;
    QLabel* mLbl_UserName = nullptr;
    QLineEdit* mTF_ServerNameOrIP = nullptr;
    QLabel* mLbl_Server = nullptr;
    QLineEdit* mTF_ID = nullptr;
    Flush_Label* mLbl_ServerSide = nullptr;
    ImageWell* mImageViewer_IconPlace = nullptr;
    QLineEdit* mTF_IconFilePath = nullptr;
    QPushButton* mBtn_SelectIconFile = nullptr;
    OptionCB_WithTextField* mCheckBox_SelectIconFile = nullptr;
    QLineEdit* mTF_VolumeName = nullptr;
    QLabel* mLbl_VolumeName = nullptr;
    QLineEdit* mTF_MountPoint = nullptr;
    QLabel* mLbl_MountPoint = nullptr;
    QLabel* mLabel_MountPointCaution = nullptr;
    QWidget* mCanvas_AlartIcon = nullptr;
    QPushButton* mBtn_SetupCliantInfo = nullptr;
    QLabel* mLbl_LocalSide = nullptr;
    QPushButton* mBtn_Braows = nullptr;
    QLabel* mLbl_ID = nullptr;
    QPushButton* mDesktopButton_ServerOS = nullptr;
    QLabel* mLbl_Password = nullptr;
    DesclosePassword_TextField* mDesclosePassword_TextField1 = nullptr;
};
