#pragma once
// The unmount dialog: lists the volumes under the volumes folder with their
// number of items, and unmounts the chosen one by an `umount` line queued for
// the background shell (AsyncShellClass::RequestExecLine: what the user left
// unfinished in the console is thrown away first, and while a program started
// in the console holds the terminal the line waits, UnMount is disabled and
// the console says so; the line shows in the console once it is written);
// the shell's answers, and
// a password dialog when something asks for a password, come through the
// dialog's console. Close, and Escape, cancel the dialog.
//
// A row can be chosen (by click or keyboard) when its folder holds items, or
// when it is a mount point (the mount table says so: a mount whose folder is
// empty, or that the user may not list, must still be unmountable); an empty
// folder that is not a mount point can't be chosen. The console's timers stop
// when the dialog closes, and what was typed into it and left unfinished is
// thrown away (AsyncShellClass::DiscardTypedLine).

#include "panels/ControlHost.h"

#include <QDialog>
#include <QString>

#include <memory>

class AsyncShellClass;
class ConsoleTextArea;
class DirectoryListBox;
class QPushButton;

class Window_UnMountDialog : public QDialog, public ControlHost
{
    Q_OBJECT
public:
    // Makes shell the background shell, builds the controls (the list fills
    // itself when it opens), stops the console's timers and keeps text.
    Window_UnMountDialog(const QString& text, std::shared_ptr<AsyncShellClass> shell);
    ~Window_UnMountDialog() override;

    DirectoryListBox* ListBox_MountPointLList() const { return mListBox_MountPointLList; }
    QPushButton* Button_Unmount() const { return mButton_Unmount; }
    QPushButton* Button_Update() const { return mButton_Update; }
    ConsoleTextArea* TextArea_console() const { return mTextArea_console; }
    QPushButton* Button_Close() const { return mButton_Close; }

    void ListBox_MountPointLList_Opening();
    // Answers true (the click is consumed, the row not chosen) when the row
    // can't be chosen.
    bool ListBox_MountPointLList_CellPressed(int row, int column);
    void ListBox_MountPointLList_SelectionChanged();
    void Button_Unmount_Pressed();
    void Button_Close_Pressed();
    void Button_Update_Pressed();

    void StartTimer();
    void StopTimer();

    // The text given to the constructor; read nowhere else.
    QString mMountPath;

    // The skip words: a volume whose name holds one (letter case ignored)
    // gets no row.
    static QStringList SkipWords();
    // The console's notice while the umount line waits for a program
    // started in the console.
    static QString WaitsNotice();

protected:
    void Event_Opening() override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    // The umount line queued and not yet written (one at a time; it
    // outlives the dialog that queued it).
    struct WaitingLine
    {
        quint64 id = 0;
        QString command;
    };
    static WaitingLine& Waiting();
    bool LineWaiting() const;
    void LineWritten(quint64 id);
    void LineWaits(quint64 id);
    // Whether row may be chosen: its folder holds items (or could not be
    // counted in time), or it is a mount point.
    bool RowSelectable(int row) const;
    // Takes away the choice from rows that can't be chosen, for the keyboard.
    void MarkUnselectableRows();

    DirectoryListBox* mListBox_MountPointLList = nullptr;
    QPushButton* mButton_Unmount = nullptr;
    QPushButton* mButton_Update = nullptr;
    ConsoleTextArea* mTextArea_console = nullptr;
    QPushButton* mButton_Close = nullptr;
};
