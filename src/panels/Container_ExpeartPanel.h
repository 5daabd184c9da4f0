#pragma once
// The Expert option panel: the sshfs options beyond the connection itself
// (default permissions, other users' access, symbolic links, compression,
// reconnect, an SSH configuration file, a port number), a shell alias that the
// generated line is wrapped in, the terminal program to launch and whether to
// launch it after copying. The main window reads the controls; the panel only
// configures them, fills two fields on request and records the chosen
// terminal in the application object.

#include "panels/Container_Panel.h"

class OptionCB_WithTextField;
class OptionCheckBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class Container_ExpeartPanel : public Container_Panel
{
    Q_OBJECT
public:
    static constexpr int Width = 1280;
    static constexpr int Height = 240;

    explicit Container_ExpeartPanel(QWidget* parent = nullptr);

    OptionCheckBox* CheckBox_UseCompress() const { return mCheckBox_UseCompress; }
    OptionCheckBox* CheckBox_Reconnect() const { return mCheckBox_Reconnect; }
    QLineEdit* TF_StrictPortNum() const { return mTF_StrictPortNum; }
    OptionCB_WithTextField* CheckBox_StrictPortNum() const { return mCheckBox_StrictPortNum; }
    QLineEdit* TF_SSHConfigFilePath() const { return mTF_SSHConfigFilePath; }
    OptionCB_WithTextField* CheckBox_SelectConfigFile() const { return mCheckBox_SelectConfigFile; }
    OptionCheckBox* CheckBox_SymLink() const { return mCheckBox_SymLink; }
    OptionCheckBox* CheckBox_EnableOtherUserAccess() const
    {
        return mCheckBox_EnableOtherUserAccess;
    }
    OptionCheckBox* CheckBox_UseDefaultPermission() const { return mCheckBox_UseDefaultPermission; }
    QCheckBox* CheckBox_ForceStartTerm() const { return mCheckBox_ForceStartTerm; }
    QLineEdit* TF_MakeAlias() const { return mTF_MakeAlias; }
    OptionCB_WithTextField* CheckBox_MakeAlias() const { return mCheckBox_MakeAlias; }
    QPushButton* Btn_SelectConfigFile() const { return mBtn_SelectConfigFile; }
    QComboBox* PopupMenu_TermSelect() const { return mPopupMenu_TermSelect; }

    // The placeholders of the port and alias fields.
    static QString PortHint() { return QStringLiteral("22"); }
    static QString AliasHint() { return QStringLiteral("Please enter an alias name here."); }

    // Handlers, named after their control and event.
    void CheckBox_UseCompress_Opening();
    void CheckBox_Reconnect_Opening();
    void TF_StrictPortNum_FocusReceived();
    void CheckBox_StrictPortNum_Opening();
    void Btn_SelectConfigFile_Pressed();
    void CheckBox_SelectConfigFile_Opening();
    void CheckBox_SymLink_Opening();
    void CheckBox_EnableOtherUserAccess_Opening();
    void CheckBox_UseDefaultPermission_Opening();
    void PopupMenu_TermSelect_Opening();
    void PopupMenu_TermSelect_SelectionChanged(int row);
    void CheckBox_ForceStartTerm_Opening();
    // Answers true (swallows the key) for a blank.
    bool TF_MakeAlias_KeyDown(const QString& key);
    void CheckBox_MakeAlias_ValueChanged();
    void CheckBox_MakeAlias_Opening();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OptionCheckBox* mCheckBox_UseCompress = nullptr;
    OptionCheckBox* mCheckBox_Reconnect = nullptr;
    QLineEdit* mTF_StrictPortNum = nullptr;
    OptionCB_WithTextField* mCheckBox_StrictPortNum = nullptr;
    QPushButton* mBtn_SelectConfigFile = nullptr;
    QLineEdit* mTF_SSHConfigFilePath = nullptr;
    OptionCB_WithTextField* mCheckBox_SelectConfigFile = nullptr;
    OptionCheckBox* mCheckBox_SymLink = nullptr;
    OptionCheckBox* mCheckBox_EnableOtherUserAccess = nullptr;
    OptionCheckBox* mCheckBox_UseDefaultPermission = nullptr;
    QComboBox* mPopupMenu_TermSelect = nullptr;
    QCheckBox* mCheckBox_ForceStartTerm = nullptr;
    QLineEdit* mTF_MakeAlias = nullptr;
    OptionCB_WithTextField* mCheckBox_MakeAlias = nullptr;
};
