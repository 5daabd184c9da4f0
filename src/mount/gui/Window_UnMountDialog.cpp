/*
 * Runs the unmount dialog. When the list opens, it fills from the volumes folder. Rows that can't
 * be chosen lose their selectable flag, and an event filter on the list's viewport swallows clicks
 * on them. Unmount turns the chosen row's stored path into an umount line queued on the global
 * background shell. The queued line's id and text live in one static WaitingLine shared by every
 * instance, so a dialog reopened while the line still waits picks it up. The shell's
 * RequestWritten and RequestWaitsForProgram signals are matched against that id to print the line
 * or a waiting notice to the console and to re-evaluate Unmount.
 */
#include "mount/gui/Window_UnMountDialog.h"

#include "core/GlobalsShell.h"
#include "core/TextStrings.h"
#include "core/gui/BMUtility.h"
#include "mount/UnmountCommand.h"
#include "mount/gui/ConsoleTextArea.h"
#include "panels/ControlPlacement.h"
#include "panels/DirectoryListBox.h"
#include "panels/MainWindowServices.h"
#include "panels/WindowFit.h"
#include "platform/Platform.h"

#include "core/AsyncShellClass.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include <utility>

Window_UnMountDialog::Window_UnMountDialog(const QString& text,
                                           std::shared_ptr<AsyncShellClass> shell)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // Replaces the process-wide shell that LineWaiting, Button_Unmount_Pressed, Event_Opening and
    // done all read, so every later use goes to the shell given here.
    Globals::mAsyncShell = std::move(shell);
    setObjectName(QStringLiteral("Window_UnMountDialog"));
    setWindowTitle(QStringLiteral("UnMount File System"));
    setFixedSize(640, 396);
    CreateControls();
    // Runs after CreateControls, so the console already exists when its timers are stopped.
    StopTimer();
    mMountPath = text;
    if (AsyncShellClass* background = Globals::mAsyncShell.get()) {
        // The dialog is the context of both connections, so the lambdas are no longer called once
        // it is destroyed, while the queued line itself lives on in Waiting().
        connect(background, &AsyncShellClass::RequestWritten, this,
                [this](quint64 id) { LineWritten(id); });
        connect(background, &AsyncShellClass::RequestWaitsForProgram, this,
                [this](quint64 id) { LineWaits(id); });
    }
}

Window_UnMountDialog::WaitingLine& Window_UnMountDialog::Waiting()
{
    // One background shell: a line queued by one dialog is still waiting
    // when the next opens.
    static WaitingLine waiting;
    return waiting;
}

bool Window_UnMountDialog::LineWaiting() const
{
    AsyncShellClass* background = Globals::mAsyncShell.get();
    // An id of 0 means no line. A non-zero id only counts while the shell still reports it queued,
    // so a line that was written while no dialog listened does not keep Unmount disabled.
    return Waiting().id != 0 && background && background->RequestQueued(Waiting().id);
}

QString Window_UnMountDialog::WaitsNotice()
{
    return QStringLiteral("UnMount waits for the program running in the console to end "
                          "(Ctrl+C ends it).");
}

void Window_UnMountDialog::LineWritten(quint64 id)
{
    // Ignores ids of other requests, and every id once this line has been written and cleared; 0
    // never matches.
    if (id == 0 || id != Waiting().id)
        return;
    // Shown once it has gone out, on a line of its own: what the console
    // shows before it is the shell's or a program's.
    mTextArea_console->AppendNotice(std::exchange(Waiting().command, QString()));
    // Cleared before the button is re-evaluated, so LineWaiting is false and Unmount is enabled
    // again if a row is selected.
    Waiting().id = 0;
    ListBox_MountPointLList_SelectionChanged();
}

void Window_UnMountDialog::LineWaits(quint64 id)
{
    // Each such signal for this line's id appends the notice once more.
    if (id != 0 && id == Waiting().id)
        mTextArea_console->AppendNotice(WaitsNotice());
}

Window_UnMountDialog::~Window_UnMountDialog()
{
    StopTimer();
}

QStringList Window_UnMountDialog::SkipWords()
{
    // Handed to the list as its exclusion list each time the list opens.
    return {QStringLiteral("Macintosh HD"), QStringLiteral("com.apple"), QStringLiteral(" Backup"),
            QStringLiteral("timemachine"), QStringLiteral(".Trash")};
}

void Window_UnMountDialog::CreateControls()
{
    mListBox_MountPointLList =
        AddControl(Place(new DirectoryListBox(this), "ListBox_MountPointLList", 20, 20, 600, 120),
                   [this] { ListBox_MountPointLList_Opening(); });
    DirectoryListBox* list = mListBox_MountPointLList;
    list->setHeaderLabels({UnMountStrings::MountPointList_Header_MoutPoint(),
                           UnMountStrings::MountPointList_Header_Items()});
    list->setHeaderHidden(false);
    list->setRootIsDecorated(false);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // "70%,30%" of the width the rows have.
    list->header()->setStretchLastSection(true);
    // Integer arithmetic on both terms: with a viewport 600 wide and a scroll bar 15 wide, 420 −
    // 10 gives column 0 a width of 410; the last column stretches over the rest.
    list->setColumnWidth(0, list->maximumViewportSize().width() * 70 / 100 -
                                list->verticalScrollBar()->sizeHint().width() * 70 / 100);
    // The filter sees mouse presses on the rows before the list does; see eventFilter.
    list->viewport()->installEventFilter(this);
    connect(list, &QTreeWidget::itemSelectionChanged, this,
            [this] { ListBox_MountPointLList_SelectionChanged(); });

    mButton_Unmount = AddControl(Place(new QPushButton(UnMountStrings::Button_UnMount(), this),
                                       "Button_Unmount", 20, 172, 100, 20));
    // Starts disabled. Only ListBox_MountPointLList_SelectionChanged enables it, once a row is
    // selected and no line waits.
    mButton_Unmount->setEnabled(false);
    // No button is auto-default, so pressing Enter in the dialog does not trigger Unmount.
    mButton_Unmount->setAutoDefault(false);
    connect(mButton_Unmount, &QPushButton::clicked, this, [this] { Button_Unmount_Pressed(); });

    mButton_Update = AddControl(Place(new QPushButton(UnMountStrings::Button_Update(), this),
                                      "Button_Update", 500, 172, 120, 20));
    mButton_Update->setAutoDefault(false);
    connect(mButton_Update, &QPushButton::clicked, this, [this] { Button_Update_Pressed(); });

    mTextArea_console =
        AddControl(Place(new ConsoleTextArea(this), "TextArea_console", 20, 204, 600, 120));
    mTextArea_console->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Black on white in all three palette groups, so the console looks the same when the dialog is
    // inactive or the console is disabled.
    SetBlackOnWhite(mTextArea_console, {QPalette::Active, QPalette::Inactive, QPalette::Disabled});

    mButton_Close = AddControl(
        Place(new QPushButton(CommonUIStrings::Close(), this), "Button_Close", 540, 356, 80, 20));
    mButton_Close->setAutoDefault(false);
    connect(mButton_Close, &QPushButton::clicked, this, [this] { Button_Close_Pressed(); });
}

void Window_UnMountDialog::StartTimer()
{
    mTextArea_console->StartTimer();
}

void Window_UnMountDialog::StopTimer()
{
    // StopTimer checks for a missing console; StartTimer does not and assumes the controls have
    // been built.
    if (mTextArea_console)
        mTextArea_console->StopTimer();
}

void Window_UnMountDialog::ListBox_MountPointLList_Opening()
{
    // Exclusions and base folder are set before the search that reads them; the rows it finds are
    // then marked.
    mListBox_MountPointLList->SetExclusiveList(SkipWords());
    // The system's volumes folder ("/Volumes").
    mListBox_MountPointLList->SetBaseDir(Platform::get().folders->volumesFolder());
    mListBox_MountPointLList->SearchDirectory();
    MarkUnselectableRows();
}

bool Window_UnMountDialog::RowSelectable(int row) const
{
    const QTreeWidgetItem* item = mListBox_MountPointLList->topLevelItem(row);
    if (!item)
        return false;
    const QString items = item->text(1);
    // Column 1 holds the item count as text. For example, "3" gives 3 and the row can be chosen;
    // "0" or any non-numeric text gives 0 and falls through to the mount table, unless it is the
    // list's unknown marker.
    if (items == DirectoryListBox::UnknownText() || items.toInt() >= 1)
        return true;
    const MountTableService* mounts = Platform::get().mounts.get();
    // Asks with the row's stored path, not its shown name. Without a mount table service the row
    // can't be chosen.
    return mounts && mounts->isMountPoint(item->data(0, Qt::UserRole).toString());
}

void Window_UnMountDialog::MarkUnselectableRows()
{
    for (int row = 0; row < mListBox_MountPointLList->topLevelItemCount(); ++row) {
        if (!RowSelectable(row)) {
            QTreeWidgetItem* item = mListBox_MountPointLList->topLevelItem(row);
            // Only ever clears the flag; rows that can be chosen keep the flags they already have.
            item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
        }
    }
}

bool Window_UnMountDialog::ListBox_MountPointLList_CellPressed(int row, int /*column*/)
{
    // Inverted: true tells eventFilter to swallow the press.
    return !RowSelectable(row);
}

bool Window_UnMountDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Looks only at presses and double-clicks on the viewport; releases and moves pass through.
    // Keyboard selection is held back by the flags that MarkUnselectableRows clears.
    if (mListBox_MountPointLList && watched == mListBox_MountPointLList->viewport() &&
        (event->type() == QEvent::MouseButtonPress ||
         event->type() == QEvent::MouseButtonDblClick)) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const QModelIndex index = mListBox_MountPointLList->indexAt(at);
        // Consuming the event keeps the list from selecting the row. Presses on empty space, with
        // an invalid index, go through.
        if (index.isValid() && ListBox_MountPointLList_CellPressed(index.row(), index.column()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Window_UnMountDialog::ListBox_MountPointLList_SelectionChanged()
{
    // A line that waits to be written is not queued a second time.
    mButton_Unmount->setEnabled(!mListBox_MountPointLList->selectedItems().isEmpty() &&
                                !LineWaiting());
}

void Window_UnMountDialog::Button_Unmount_Pressed()
{
    const QList<QTreeWidgetItem*> selected = mListBox_MountPointLList->selectedItems();
    if (selected.isEmpty())
        return;
    // The row's tag (the folder's own bytes), never its shown text.
    const QByteArray path = selected.first()->data(0, Qt::UserRole).toByteArray();
    // An empty command means the path is refused: a notice ending in a line break goes to the
    // console and nothing is queued.
    const QString command = UnmountCommand::ForNativePath(path);
    if (command.isEmpty()) {
        mTextArea_console->AppendText(UnmountCommand::RefusalNotice(path) + QLatin1Char('\n'));
        return;
    }
    AsyncShellClass* background = Globals::mAsyncShell.get();
    // Without a shell, or with a line already waiting, the press does nothing and prints nothing.
    if (!background || LineWaiting())
        return;
    // Written once what the user left unfinished in the console is gone,
    // and once a program started there has ended; shown when written.
    Waiting() = {background->RequestExecLine(command), command};
    // Re-evaluated at once, so Unmount turns off while the new line stays queued.
    ListBox_MountPointLList_SelectionChanged();
}

void Window_UnMountDialog::Button_Close_Pressed()
{
    // QDialog::reject ends in done, where the console stops and the unfinished typed line is
    // discarded.
    reject();
}

void Window_UnMountDialog::Button_Update_Pressed()
{
    mListBox_MountPointLList->SearchDirectory();
    MarkUnselectableRows();
}

void Window_UnMountDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Open(); // once: the controls' openings, then Event_Opening
}

void Window_UnMountDialog::Event_Opening()
{
    if (LineWaiting()) {
        // A line from an earlier dialog is still queued. The notice is shown again only if the
        // shell is holding this very line for a running program.
        if (Globals::mAsyncShell->RequestWaitingForProgram() == Waiting().id)
            mTextArea_console->AppendNotice(WaitsNotice());
    } else {
        // A stale id, whose line is no longer queued, is forgotten together with its command text.
        Waiting() = {};
    }
    // The dialog is fitted first and then placed relative to the main window, but only when one
    // exists.
    WindowFit::Fit(this);
    if (MainWindowServices* main = MainWindowServices::Current())
        BMUtility::SetWindowPositionFromParent(dynamic_cast<QWidget*>(main), this);
}

void Window_UnMountDialog::done(int result)
{
    // Nothing of the dialog goes on reading the shell once it is closed,
    // and what was typed into its console and left unfinished goes: it
    // would be glued to what is typed next.
    StopTimer();
    Close();
    if (Globals::mAsyncShell)
        Globals::mAsyncShell->DiscardTypedLine();
    QDialog::done(result);
}
