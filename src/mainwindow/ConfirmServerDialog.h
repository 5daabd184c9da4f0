#pragma once
// What the add and the remove confirmation dialogs share: a titleless, fixed
// size dialog shown modally over the main window, four read-only rows that
// copy the Basic panel's server fields, an image well previewing the volume
// icon, and the two keys that press a button whatever has the focus (Return
// presses the dialog's Return button, Escape its Cancel button; no button
// answers Return by itself).
//
// The dialog opens once (its controls' openings, then its own Event_Opening)
// and closes once; a closed dialog is deleted and never shown again. Its
// menu accessors answer the entries of the shared menu bar.

#include "core/gui/MenuBarItems.h"
#include "panels/ControlHost.h"

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QRect>

class Container_BasicPanel;
class ImageWell;
class QLabel;
class QLineEdit;
class QPushButton;
class Window_Main;

class ConfirmServerDialog : public QDialog, public ControlHost, public MenuBarItems
{
    Q_OBJECT
public:
    static constexpr int Width = 600;
    // The left edge of the fields' column, which the icon well shares.
    static constexpr int FieldLeft = 180;

    ~ConfirmServerDialog() override;

    // Shows the dialog modally over parent (the main window), placed by
    // BMUtility::SetWindowPositionFromParent; returns once it has closed.
    void ShowModalOver(QWidget* parent);
    // The same without waiting: the dialog is open and modal when this returns.
    void OpenOver(QWidget* parent);

    // The icon well's picture for a Basic panel whose icon option is ticked
    // or not, with that icon path: the picture in the file at the trimmed
    // path when ticked, else, and for a file that is missing or no readable
    // picture, NoIconImage.
    static QImage IconPreview(bool ticked, const QString& iconPath);

protected:
    ConfirmServerDialog(const char* name, int height);

    // The Basic panel of the main window, or null when there is none.
    static Container_BasicPanel* BasicPanel();

    // The four rows of server fields: the labels, then the fields.
    struct ServerRows
    {
        QLabel* idLabel = nullptr;
        QLabel* serverLabel = nullptr;
        QLabel* userNameLabel = nullptr;
        QLabel* serverPathLabel = nullptr;
        QLineEdit* id = nullptr;
        QLineEdit* server = nullptr;
        QLineEdit* userName = nullptr;
        QLineEdit* serverPath = nullptr;
    };
    // Makes the rows, the first field's top at top: the four labels (named by
    // labelNames, top to bottom) and then the four read-only fields.
    ServerRows NewServerRows(const char* const (&labelNames)[4], int top);
    // Control makers, in the dialogs' common look.
    QLabel* NewLabel(const char* name, const QString& text, const QRect& where,
                     const QColor& colour);
    ImageWell* NewIconWell(const QRect& where);
    QPushButton* NewButton(const char* name, const QString& text, const QRect& where);

    // The buttons that Return and Escape press. Call once all controls exist.
    void SetKeyButtons(QPushButton* onReturn, QPushButton* onEscape);

    // The confirm button's work: the dialog closes, and change runs on the
    // main window (the server list saves the change at once).
    void Confirm(void (Window_Main::*change)());

    // Fills the four rows from the Basic panel, trimmed or as they stand.
    static void CopyServerFields(const ServerRows& rows, bool trimmed);
    // The icon well's opening: shows the Basic panel's icon or NoIconImage.
    void ShowIconPreview(ImageWell* well);

    // Every way of closing ends here: the controls close (their timers stop)
    // before the dialog goes.
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PrepareOver(QWidget* parent);
    // Presses the button a Return or Escape key stands for; false for other keys.
    bool PressKeyButton(int key);

    QPushButton* mReturnButton = nullptr;
    QPushButton* mEscapeButton = nullptr;
};
