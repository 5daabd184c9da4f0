/*
 * Builds the remove-server confirmation dialog: a red heading, four server rows, a caution icon
 * canvas and an icon preview, with Remove passed on to Window_Main::RemoveFromServerList through
 * Confirm. The canvas's mDrawingFlag decides what each paint draws, the caution icon or only an
 * outline.
 */
#include "mainwindow/Window_ConfiremRemoveServer.h"

#include "core/GlobalsRoutines.h"
#include "core/TextStrings.h"
#include "core/gui/BMUtility.h"
#include "mainwindow/Window_Main.h"
#include "panels/ControlPlacement.h"
#include "panels/Flush_Canvas.h"
#include "platform/Platform.h"

#include <QPainter>
#include <QPushButton>

namespace {
// The heading's dark red.
const QColor HeadingRed(0xB4, 0x00, 0x00);
} // namespace

Window_ConfiremRemoveServer::Window_ConfiremRemoveServer()
    : ConfirmServerDialog("Window_ConfiremRemoveServer", Height)
{
    mBtn_OK = NewButton("Btn_OK", SubWindowStrings::Btn_Remove(), QRect(500, 290, 80, 20));
    connect(mBtn_OK, &QPushButton::clicked, this, [this] { Btn_OK_Pressed(); });
    mBtn_Cancel = NewButton("Btn_Cancel", SubWindowStrings::Btn_Cancel(), QRect(410, 290, 80, 20));
    connect(mBtn_Cancel, &QPushButton::clicked, this, [this] { Btn_Cancel_Pressed(); });

    mLbl_WindowRemove = NewLabel("Lbl_WindowRemove", SubWindowStrings::Lbl_WindowRemove(),
                                 QRect(80, 34, 459, 20), HeadingRed);
    // The rows start at 90, below the 48-pixel icon canvas, which ends at y 68.
    mRows = NewServerRows({"Label2", "Label3", "Label4", "Label5"}, 90);

    mCanvas_AlartIcon =
        AddControl(Place(new Flush_Canvas(this), "Canvas_AlartIcon", 20, 20, 48, 48));
    mCanvas_AlartIcon->setFocusPolicy(Qt::NoFocus);
    // The first drawing after opening is the outline.
    mCanvas_AlartIcon->mDrawingFlag = false;
    // The painter arrives as a pointer and is passed on by reference; the region is not used.
    connect(mCanvas_AlartIcon, &Flush_Canvas::Paint, this,
            [this](Flush_Canvas* canvas, QPainter* g, const QRegion&) {
                Canvas_AlartIcon_Paint(canvas, *g);
            });

    mImageViewer_IconPlace = NewIconWell(QRect(FieldLeft, 214, 64, 64));

    // Cancel is the default button too: Return never removes.
    SetKeyButtons(mBtn_Cancel, mBtn_Cancel);
}

void Window_ConfiremRemoveServer::Event_Opening()
{
    BMUtility::SetWindowPositionFromParent(Window_Main::existing(), this);
    // Shown exactly as the Basic panel holds them.
    CopyServerFields(mRows, false);
}

void Window_ConfiremRemoveServer::Canvas_AlartIcon_Paint(Flush_Canvas* canvas, QPainter& g)
{
    if (canvas->mDrawingFlag) {
        Globals::DrawAlartIcon(g, Globals::NSAlartIconSelector::Caution, 0, 0);
        return;
    }
    // The outline phase draws a one-pixel rectangle in the window's background colour with no
    // fill, so the icon area looks empty.
    g.setPen(Platform::get().appearance->namedColor(QStringLiteral("windowBackgroundColor")));
    g.setBrush(Qt::NoBrush);
    const QPaintDevice* device = g.device();
    // One is taken off so that the right and bottom edges stay inside the device: on a 48-pixel
    // canvas they fall at 0 and 47.
    g.drawRect(0, 0, device->width() - 1, device->height() - 1);
}

void Window_ConfiremRemoveServer::Btn_OK_Pressed()
{
    Confirm(&Window_Main::RemoveFromServerList);
}

void Window_ConfiremRemoveServer::Btn_Cancel_Pressed()
{
    reject();
}
