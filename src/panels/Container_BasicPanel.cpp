/*
 * Builds the Basic panel at fixed coordinates and wires each control to a handler on the panel
 * itself. The constructor creates every control through small helpers that hand it to Place with a
 * name and a rectangle. It then registers each with AddControl, some with opening or closing
 * handlers. Button clicks, text changes, an icon drop and a key filter call the remaining
 * handlers, and several of these forward to MainWindowServices::Current() only when a main window
 * exists. Other code reads the fields through the accessors in the header.
 */
#include "panels/Container_BasicPanel.h"

#include "core/BMString.h"
#include "core/GlobalsRoutines.h"
#include "core/StorableText.h"
#include "core/TextStrings.h"
#include "panels/ControlFonts.h"
#include "panels/ControlPlacement.h"
#include "panels/DesclosePassword_TextField.h"
#include "panels/Flush_Label.h"
#include "panels/ImageWell.h"
#include "panels/KeyDownFilter.h"
#include "panels/MainWindowServices.h"
#include "panels/OptionCB_WithTextField.h"
#include "platform/Platform.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <functional>

namespace {

// A plain canvas whose painting is its owner's.
class PaintCanvas : public QWidget
{
public:
    // Hands its painting to the stored function at every paint event. With NoFocus the canvas
    // never takes keyboard focus, so tabbing passes it by.
    PaintCanvas(QWidget* parent, std::function<void(QPainter&)> paint)
        : QWidget(parent), mPaint(std::move(paint))
    {
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter g(this);
        mPaint(g);
    }

private:
    std::function<void(QPainter&)> mPaint;
};

// Each helper creates its control on parent, lets Place name it and set its rectangle, and then
// applies the one or two settings its kind shares.
QLineEdit* Field(QWidget* parent, const char* name, int left, int top, int width, int height,
                 const QString& hint)
{
    auto* field = Place(new QLineEdit(parent), name, left, top, width, height);
    field->setPlaceholderText(hint);
    return field;
}

QLabel* Label(QWidget* parent, const char* name, int left, int top, int width, int height,
              const QString& text, const QFont& font)
{
    auto* label = Place(new QLabel(text, parent), name, left, top, width, height);
    label->setFont(font);
    // Labels take no mouse or keyboard text interaction, so their text can be neither selected nor
    // copied.
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

QPushButton* Button(QWidget* parent, const char* name, int left, int top, int width, int height,
                    const QString& caption, const QFont& font)
{
    auto* button = Place(new QPushButton(caption, parent), name, left, top, width, height);
    button->setFont(font);
    // No button in the panel is made default or auto-default.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// Compares whole strings, not characters. "B" lies between "a" and "z" once case is ignored, and
// so does a longer key such as "ab", since only its order against the two bounds is tested.
bool InRangeIgnoringCase(const QString& key, const QString& low, const QString& high)
{
    return key.compare(low, Qt::CaseInsensitive) >= 0 &&
           key.compare(high, Qt::CaseInsensitive) <= 0;
}

} // namespace

Container_BasicPanel::Container_BasicPanel(QWidget* parent) : Container_Panel(parent)
{
    setObjectName(QStringLiteral("Container_BasicPanel"));
    resize(Width, Height);
    setFocusPolicy(Qt::NoFocus);

    // Three fonts serve the panel: the named mincho one for most texts, a bold sans one for the
    // two side headings, and the widget's own font for the Browse and server-OS buttons. The
    // widget's font is read before any control exists.
    const QFont mincho = ControlFonts::Named(ControlFonts::HiraginoMincho);
    QFont sansBold = ControlFonts::Named(ControlFonts::HiraginoSans);
    sansBold.setBold(true);
    const QFont system = font();

    // Controls in their order of creation, each with the handlers of its opening
    // and closing.
    mTF_ServerPath =
        AddControl(Field(this, "TF_ServerPath", 248, 149, 310, 22, RequiredFieldsHint()),
                   [this] { TF_ServerPath_Opening(); });
    mLbl_ServerPath = AddControl(
        Label(this, "Lbl_ServerPath", 40, 149, 207, 20, Strings::Lbl_ServerPath(), mincho));
    mTF_UserName = AddControl(Field(this, "TF_UserName", 248, 117, 310, 22, RequiredFieldsHint()),
                              [this] { TF_UserName_Opening(); });
    mLbl_UserName =
        AddControl(Label(this, "Lbl_UserName", 40, 118, 191, 20, Strings::Lbl_UserName(), mincho));
    mTF_ServerNameOrIP =
        AddControl(Field(this, "TF_ServerNameOrIP", 248, 86, 310, 22, RequiredFieldsHint()));
    mLbl_Server =
        AddControl(Label(this, "Lbl_Server", 40, 85, 185, 20, Strings::Lbl_Server(), mincho));
    mTF_ID = AddControl(Field(this, "TF_ID", 248, 52, 310, 22, HintStrings::TF_ID()));

    mLbl_ServerSide = AddControl(
        Place(new Flush_Label(Strings::Lbl_ServerSide(), this), "Lbl_ServerSide", 20, 20, 177, 20),
        [this] { Lbl_ServerSide_Opening(); });
    mLbl_ServerSide->setFont(sansBold);

    mImageViewer_IconPlace =
        AddControl(Place(new ImageWell(this), "ImageViewer_IconPlace", 1140, 157, 72, 72),
                   [this] { ImageViewer_IconPlace_Opening(); });
    connect(mImageViewer_IconPlace, &ImageWell::DropObject, this,
            &Container_BasicPanel::ImageViewer_IconPlace_DropObject);

    mTF_IconFilePath = AddControl(
        Field(this, "TF_IconFilePath", 720, 201, 397, 24, HintStrings::TF_IconFilePath()));
    mTF_IconFilePath->setFont(mincho);
    mTF_IconFilePath->setReadOnly(true);
    // The fields a registered server is made of show what the store can hold.
    for (QLineEdit* field :
         {mTF_ID, mTF_ServerNameOrIP, mTF_UserName, mTF_ServerPath, mTF_IconFilePath})
        field->setValidator(new StorableTextValidator(field));

    mBtn_SelectIconFile = AddControl(Button(this, "Btn_SelectIconFile", 924, 169, 202, 20,
                                            Strings::Btn_SelectIconFile(), mincho));
    mBtn_SelectIconFile->setToolTip(TooltipStrings::Btn_SelectIconFile());
    connect(mBtn_SelectIconFile, &QPushButton::clicked, this,
            &Container_BasicPanel::Btn_SelectIconFile_Pressed);

    mCheckBox_SelectIconFile =
        AddControl(Place(new OptionCB_WithTextField(Strings::CheckBox_UseVplIcon(), this),
                         "CheckBox_SelectIconFile", 703, 168, 199, 22),
                   [this] { CheckBox_SelectIconFile_Opening(); });
    mCheckBox_SelectIconFile->setFont(mincho);
    mCheckBox_SelectIconFile->setToolTip(TooltipStrings::CheckBox_SelectIconFile());

    mTF_VolumeName =
        AddControl(Field(this, "TF_VolumeName", 857, 122, 377, 22, HintStrings::TF_VolumeName()));
    mTF_VolumeName->setToolTip(TooltipStrings::TF_VolumeName());
    connect(mTF_VolumeName, &QLineEdit::textChanged, this,
            &Container_BasicPanel::TF_VolumeName_TextChanged);
    mLbl_VolumeName = AddControl(
        Label(this, "Lbl_VolumeName", 703, 122, 115, 22, Strings::Lbl_VolumeName(), mincho));

    mTF_MountPoint =
        AddControl(Field(this, "TF_MountPoint", 943, 90, 291, 22, RequiredFieldsHint()));
    // Each key pressed in the mount-point field is first handed as text to TF_MountPoint_KeyDown,
    // whose answer decides its fate.
    new KeyDownFilter(mTF_MountPoint,
                      [this](const QString& key) { return TF_MountPoint_KeyDown(key); });
    mLbl_MountPoint = AddControl(
        Label(this, "Lbl_MountPoint", 703, 90, 236, 20, Strings::Lbl_MountPoint(), mincho));
    mLabel_MountPointCaution = AddControl(Label(this, "Label_MountPointCaution", 1017, 26, 243, 48,
                                                Strings::Label_MountPointCaution(), mincho));
    // The caution label is 48 points tall, so its text is pinned to the top instead of the label's
    // default vertical centring.
    mLabel_MountPointCaution->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    mCanvas_AlartIcon =
        AddControl(Place(new PaintCanvas(this, [this](QPainter& g) { Canvas_AlartIcon_Paint(g); }),
                         "Canvas_AlartIcon", 970, 26, 32, 32));

    mBtn_SetupCliantInfo = AddControl(Button(this, "Btn_SetupCliantInfo", 703, 58, 240, 20,
                                             Strings::Btn_CliantConfigure(), mincho));
    mBtn_SetupCliantInfo->setToolTip(TooltipStrings::Btn_SetupCliantInfo());
    connect(mBtn_SetupCliantInfo, &QPushButton::clicked, this,
            &Container_BasicPanel::Btn_SetupCliantInfo_Pressed);

    mLbl_LocalSide = AddControl(
        Label(this, "Lbl_LocalSide", 670, 26, 199, 20, Strings::Lbl_LocalSide(), sansBold));

    mBtn_Braows =
        AddControl(Button(this, "Btn_Braows", 570, 86, 80, 20, Strings::Btn_Browse(), system));
    mBtn_Braows->setToolTip(TooltipStrings::Btn_Browse());
    connect(mBtn_Braows, &QPushButton::clicked, this, &Container_BasicPanel::Btn_Braows_Pressed);

    mLbl_ID = AddControl(Label(this, "Lbl_ID", 40, 52, 185, 20, Strings::Lbl_ID(), mincho));

    mDesktopButton_ServerOS = AddControl(
        Button(this, "DesktopButton_ServerOS", 570, 151, 110, 20, Strings::Btn_ServerOS(), system));
    connect(mDesktopButton_ServerOS, &QPushButton::clicked, this,
            &Container_BasicPanel::DesktopButton_ServerOS_Pressed);

    mLbl_Password =
        AddControl(Label(this, "Lbl_Password", 40, 179, 207, 20, Strings::Lbl_Password(), mincho));

    mDesclosePassword_TextField1 = AddControl(
        Place(new DesclosePassword_TextField(this), "DesclosePassword_TextField1", 248, 180, 310,
              22),
        [this] { DesclosePassword_TextField1_Opening(); },
        [this] { DesclosePassword_TextField1_Closing(); });

    // Keyboard focus order; labels and the canvas take no focus.
    const QList<QWidget*> tabOrder{mTF_ID,
                                   mTF_ServerNameOrIP,
                                   mTF_UserName,
                                   mTF_ServerPath,
                                   mBtn_SetupCliantInfo,
                                   mTF_MountPoint,
                                   mTF_VolumeName,
                                   mCheckBox_SelectIconFile,
                                   mBtn_SelectIconFile,
                                   mTF_IconFilePath,
                                   mBtn_Braows,
                                   mDesktopButton_ServerOS,
                                   mDesclosePassword_TextField1};
    // Chains each control to the next one in the list: 13 controls give 12 setTabOrder calls, from
    // mTF_ID through mDesclosePassword_TextField1.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // Runs last, once every control and its font exist.
    ControlFonts::FitTexts(this);
}

void Container_BasicPanel::TF_ServerPath_Opening()
{
    // The remote directory is filled from "/Users" and the USER environment value through the
    // format, whose last slash stays at the end.
    const QString user = Platform::get().environment->value(QStringLiteral("USER"));
    mTF_ServerPath->setText(
        BMString::FormatString(QStringLiteral("%s/%s/"), {QStringLiteral("/Users"), user}));
}

void Container_BasicPanel::TF_UserName_Opening()
{
    mTF_UserName->setText(Platform::get().environment->value(QStringLiteral("USER")));
}

void Container_BasicPanel::Lbl_ServerSide_Opening()
{
    // The heading shows its caption steadily: the flashing is set up and stopped.
    mLbl_ServerSide->SetSavedText(mLbl_ServerSide->text());
    mLbl_ServerSide->SetIntervalPeriod(400);
    mLbl_ServerSide->StartFlush();
    mLbl_ServerSide->StopFlush();
}

void Container_BasicPanel::ImageViewer_IconPlace_Opening()
{
    // The well is told which file type it accepts on drop. The path of a dropped file comes back
    // through the DropObject connection made in the constructor.
    mImageViewer_IconPlace->AcceptFileDrop(QStringLiteral("icns"));
}

void Container_BasicPanel::ImageViewer_IconPlace_DropObject(const QStringList& files)
{
    if (files.isEmpty())
        return;
    // Only the first of several dropped files counts. The image is read from the path as dropped,
    // while the field shows it trimmed of surrounding white space. A file QImageReader cannot read
    // yields a null QImage for SetImage.
    const QString path = files.constFirst();
    mImageViewer_IconPlace->SetImage(QImageReader(path).read());
    mTF_IconFilePath->setText(path.trimmed());
}

void Container_BasicPanel::Btn_SelectIconFile_Pressed()
{
    const Platform& platform = Platform::get();
    const QString resources = platform.folders->resourcesFolder();
    // The dialog starts in the resources folder only when that folder exists as a directory;
    // otherwise the start is left empty.
    const QString start = QFileInfo(resources).isDir() ? resources : QString();
    const QString path =
        platform.fileDialogs->openFile(window(), QString(), start, QString(), false);
    // An empty answer leaves both the field and the preview as they were.
    if (path.isEmpty())
        return;
    const QFileInfo chosen(path);
    // The field takes only an absolute path naming something other than a directory. The preview
    // is tested separately and loads from any path that exists.
    if (path.startsWith(QLatin1Char('/')) && !chosen.isDir())
        mTF_IconFilePath->setText(path);
    if (chosen.exists())
        mImageViewer_IconPlace->SetImage(QImageReader(path).read());
}

void Container_BasicPanel::CheckBox_SelectIconFile_Opening()
{
    // Gives the checkbox two forms of its option text, the first wrapping %s in single quotes,
    // along with the field the path comes from.
    mCheckBox_SelectIconFile->mFormatStr = QStringLiteral("-o modules=volicon,iconpath='%s' ");
    mCheckBox_SelectIconFile->mFormatPlainStr = QStringLiteral("-o modules=volicon,iconpath=%s ");
    mCheckBox_SelectIconFile->mTextField = mTF_IconFilePath;
}

void Container_BasicPanel::TF_VolumeName_TextChanged()
{
    // With no current main window, the new name is not passed on.
    if (MainWindowServices* window = MainWindowServices::Current())
        window->SetVolumeName(mTF_VolumeName->text());
}

bool Container_BasicPanel::TF_MountPoint_KeyDown(const QString& key)
{
    // Letters of either case pass, and so do digits, "_" and "-". Any other single-character key
    // passes only if it is one of the listed control codes. A text of several characters passes
    // only if one of the string range tests accepts it.
    if (InRangeIgnoringCase(key, QStringLiteral("a"), QStringLiteral("z")))
        return false;
    // This is an ordinary, case-sensitive string comparison; for example, "7" passes.
    if (key >= QLatin1String("0") && key <= QLatin1String("9"))
        return false;
    if (key == QLatin1String("_") || key == QLatin1String("-"))
        return false;
    if (key.size() == 1) {
        switch (key.at(0).unicode()) {
        case 8:   // backspace
        case 127: // delete
        case 28:  // left arrow
        case 29:  // right arrow
        case 9:   // tab
            return false;
        default:
            break;
        }
    }
    return true;
}

void Container_BasicPanel::Canvas_AlartIcon_Paint(QPainter& g)
{
    // Draws the caution icon at the canvas's origin.
    Globals::DrawAlartIcon(g, Globals::NSAlartIconSelector::Caution, 0, 0);
}

void Container_BasicPanel::Btn_SetupCliantInfo_Pressed()
{
    if (MainWindowServices* window = MainWindowServices::Current())
        window->GenerateCliantInfoFromServerInfo();
}

void Container_BasicPanel::Btn_Braows_Pressed()
{
    if (MainWindowServices* host = MainWindowServices::Current())
        host->ShowLocalNetSearch(window());
}

QString Container_BasicPanel::SwapServerOS(const QString& path)
{
    // "/Users/bob/" becomes "/home/bob/", and "/HOME/x" becomes "/Users/x", with case ignored and
    // the rest kept as written. An empty path becomes "/Users/", and anything else, such as
    // "/opt/data", comes back unchanged. Only the plain prefix is tested, so "/homes" turns into
    // "/Userss".
    static const QString users = QStringLiteral("/Users");
    static const QString home = QStringLiteral("/home");
    if (path.startsWith(users, Qt::CaseInsensitive))
        return home + path.mid(users.size());
    if (path.startsWith(home, Qt::CaseInsensitive))
        return users + path.mid(home.size());
    if (path.isEmpty())
        return QStringLiteral("/Users/");
    return path;
}

void Container_BasicPanel::DesktopButton_ServerOS_Pressed()
{
    mTF_ServerPath->setText(SwapServerOS(mTF_ServerPath->text()));
}

void Container_BasicPanel::DesclosePassword_TextField1_Opening()
{
    // The field's timer runs only between the panel's opening and its closing, with a period of
    // 250.
    mDesclosePassword_TextField1->StartTimer(250);
}

void Container_BasicPanel::DesclosePassword_TextField1_Closing()
{
    mDesclosePassword_TextField1->StopTimer();
}
