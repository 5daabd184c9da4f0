#include "mainwindow/AboutWindow.h"

#include "core/AppVersion.h"
#include "core/BMString.h"
#include "core/BundlePictures.h"
#include "core/TextStrings.h"
#include "core/gui/App.h"
#include "panels/ControlPlacement.h"
#include "panels/WindowFit.h"
#include "platform/Platform.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {
// Behind the logo in the dark appearance.
const QColor LogoDarkBackground(0x80, 0x80, 0x80);
// The icon's design height: drawn at this height it fills the canvas exactly.
constexpr double LogoDesignHeight = 512.0;
} // namespace

void AboutWindow::ShowModal()
{
    // A window already closed is never answered again, so each call after a close builds a fresh
    // window from its design settings.
    AboutWindow* window = instance();
    window->Open();
    window->setWindowModality(Qt::ApplicationModal);
    window->exec();
}

void AboutWindow::AnswerRequestsOf(App& app)
{
    // The lambda captures nothing, and the application object is the connection's context, so the
    // connection ends when that object is destroyed.
    QObject::connect(&app, &App::AboutWindowRequested, &app, [] { ShowModal(); });
}

AboutWindow::AboutWindow()
{
    setObjectName(QStringLiteral("AboutWindow"));
    // Deleted once closed; the QPointer in SharedWindow then clears itself.
    setAttribute(Qt::WA_DeleteOnClose);
    // Title bar with close and minimize buttons but no zoom button; together with setFixedSize the
    // window cannot be resized.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setFixedSize(Width, Height);
    setSizeGripEnabled(false);
    // Filled by the opening.
    setWindowTitle(AboutWindowStrings::About());

    // A plain widget paints nothing itself: its picture comes from eventFilter, which catches its
    // paint events.
    mLogoCanvas = AddControl(Place(new QWidget(this), "LogoCanvas", 20, 20, 172, 172));
    mLogoCanvas->setFocusPolicy(Qt::NoFocus);
    mLogoCanvas->installEventFilter(this);

    // Default but not auto-default: Return presses Close whichever control has the focus, and no
    // other button takes the default role on focus.
    mOKButton = AddControl(
        Place(new QPushButton(CommonUIStrings::Close(), this), "OKButton", 690, 452, 90, 20));
    mOKButton->setAutoDefault(false);
    mOKButton->setDefault(true);
    connect(mOKButton, &QPushButton::clicked, this, [this] { OKButton_Pressed(); });

    mInfoLabel = AddControl(
        Place(new QLabel(AboutWindowStrings::AboutText(), this), "InfoLabel", 20, 260, 400, 180));
    mInfoLabel->setWordWrap(true);
    mInfoLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mInfoLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    mInfoLabel->setTextFormat(Qt::PlainText);
    // The release notes run longer than the box: they scroll.
    WindowFit::ScrollText(mInfoLabel);

    // The credit line is set by the label's opening, not here.
    mVersionLabel = AddControl(Place(new QLabel(this), "VersionLabel", 20, 216, 278, 20),
                               [this] { VersionLabel_Opening(); });
    mVersionLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    mVersionLabel->setTextFormat(Qt::PlainText);

    mLabel_AboutCopyright =
        AddControl(Place(new QLabel(AboutWindowStrings::Label_AboutCopyright(), this),
                         "Label_AboutCopyright", 156, 452, 489, 22));
    mLabel_AboutCopyright->setTextInteractionFlags(Qt::NoTextInteraction);
    mLabel_AboutCopyright->setTextFormat(Qt::PlainText);
    mLabel_AboutCopyright->installEventFilter(this);
}

QUrl AboutWindow::NewsPage()
{
    return QUrl(QStringLiteral("https://quillmere.example/news/"));
}

QString AboutWindow::TitleVersion(int major, int minor, int patch, int nonRelease)
{
    // The four numbers arrive as strings; for 2, 5, 0, 155 the two parts give "Ver. 2.05.0." and
    // "(155)", joined with no blank.
    const QStringList numbers = AppVersion::Arguments(major, minor, patch, nonRelease);
    const QString version = BMString::FormatString(QStringLiteral("Ver. %s.%s.%s."),
                                                   {numbers.at(0), numbers.at(1), numbers.at(2)});
    const QString build = BMString::FormatString(QStringLiteral("(%s)"), {numbers.at(3)});
    return version + build;
}

QString AboutWindow::CreditLine()
{
    // Decided when compiling: 8-byte pointers give "(64-bit)". QT_VERSION_STR is the Qt version
    // the program was compiled against, joined as a literal.
    const QString wordSize =
        sizeof(void*) == 8 ? QStringLiteral("(64-bit)") : QStringLiteral("(32-bit)");
    return QStringLiteral("Built with Qt " QT_VERSION_STR " ") + wordSize;
}

void AboutWindow::Event_Opening()
{
    WindowFit::Fit(this);
    const App* app = App::instance();
    // With no application object the title keeps its unfilled design text.
    if (!app)
        return;
    setWindowTitle(BMString::FormatString(
        windowTitle(), {TitleVersion(app->mMajorVersion, app->mMinorVersion, app->mPatchVersion,
                                     app->mNonReleaseVersion)}));
}

void AboutWindow::VersionLabel_Opening()
{
    mVersionLabel->setText(CreditLine());
}

void AboutWindow::LogoCanvas_Paint(QPainter& g)
{
    const QPaintDevice* device = g.device();
    // The whole device; the outline is drawn one pixel short on the right and bottom so that it
    // stays inside.
    const QRect whole(0, 0, device->width(), device->height());
    // The outline in whatever colour the painter starts with.
    g.setBrush(Qt::NoBrush);
    g.drawRect(whole.adjusted(0, 0, -1, -1));
    if (Platform::get().appearance->isDarkAppearance())
        g.fillRect(whole, LogoDarkBackground);

    const QImage& icon = AppIcon();
    // Fits the 512-unit design height to the canvas: 172 / 512 ≈ 0.336, so a 512×512 icon is drawn
    // at about 172×172.
    const double scale = device->height() / LogoDesignHeight;
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(QRectF(0, 0, icon.width() * scale, icon.height() * scale), icon,
                QRectF(0, 0, icon.width(), icon.height()));
}

void AboutWindow::OKButton_Pressed()
{
    // accept() leads to done(), which closes the controls first.
    accept();
}

bool AboutWindow::Label_AboutCopyright_MouseDown(int /*x*/, int /*y*/)
{
    Platform::get().urls->openUrl(NewsPage());
    // false lets the label receive the press as well.
    return false;
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Claiming the paint event keeps the widget's own painting from running after this one.
    if (watched == mLogoCanvas && event->type() == QEvent::Paint) {
        QPainter g(mLogoCanvas);
        LogoCanvas_Paint(g);
        return true;
    }
    if (watched == mLabel_AboutCopyright && event->type() == QEvent::MouseButtonPress) {
        // The position is in the label's own coordinates.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        return Label_AboutCopyright_MouseDown(at.x(), at.y());
    }
    return QDialog::eventFilter(watched, event);
}

void AboutWindow::keyPressEvent(QKeyEvent* event)
{
    // Close is no cancel button: Escape leaves the window open.
    if (event->key() == Qt::Key_Escape) {
        // Accepted and not passed on, so QDialog never rejects on Escape.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AboutWindow::done(int result)
{
    // The host's close step runs before QDialog::done hides the window and ends exec.
    Close();
    QDialog::done(result);
}
