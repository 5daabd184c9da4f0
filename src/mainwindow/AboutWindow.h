#pragma once
// The About window: the application icon, the version in the title, a credit
// line with the build's word size, the description with the release notes,
// and a copyright line that opens the maker's news page when pressed. Close
// (also Return) ends it; Escape does not. It keeps no state.

#include "core/gui/SharedWindow.h"
#include "panels/ControlHost.h"

#include <QDialog>
#include <QString>
#include <QUrl>

class App;
class QLabel;
class QPainter;
class QPushButton;

class AboutWindow : public QDialog, public ControlHost, public SharedWindow<AboutWindow>
{
    Q_OBJECT
public:
    static constexpr int Width = 800;
    static constexpr int Height = 500;

    // Opens the About window modally with no parent; returns once it has closed.
    static void ShowModal();
    // From now on the application object's About command opens the window.
    static void AnswerRequestsOf(App& app);

    // Control accessors, one per control.
    QWidget* LogoCanvas() const { return mLogoCanvas; }
    QPushButton* OKButton() const { return mOKButton; }
    QLabel* InfoLabel() const { return mInfoLabel; }
    QLabel* VersionLabel() const { return mVersionLabel; }
    QLabel* Label_AboutCopyright() const { return mLabel_AboutCopyright; }

    // The maker's news page, opened by the copyright line.
    static QUrl NewsPage();

    // The title's version argument, "Ver. 2.05.0.(155)": the minor number
    // with at least two digits, the build number in parentheses.
    static QString TitleVersion(int major, int minor, int patch, int nonRelease);

    // The credit line: the tool the program was built with, a blank, and the
    // build's word size ("(64-bit)" or "(32-bit)").
    static QString CreditLine();

    // Handlers.
    void LogoCanvas_Paint(QPainter& g);
    void OKButton_Pressed();
    void VersionLabel_Opening();
    // Opens the news page; the press is not claimed, the window stays open.
    bool Label_AboutCopyright_MouseDown(int x, int y);

protected:
    void Event_Opening() override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class SharedWindow<AboutWindow>;
    AboutWindow();

    QWidget* mLogoCanvas = nullptr;
    QPushButton* mOKButton = nullptr;
    QLabel* mInfoLabel = nullptr;
    QLabel* mVersionLabel = nullptr;
    QLabel* mLabel_AboutCopyright = nullptr;
};
