/*
 * A framed, centred label that shows one image shrunk to fit and takes drops of local files by
 * their ending. SetImage keeps the full-size image and ShowScaled redraws from it, so each resize
 * rescales from the original, never from a shrunk copy. The three drag handlers share
 * AcceptedFiles, so a drag is refused from its entry exactly when its drop would carry no file the
 * well takes. A drop that is taken is reported through DropObject.
 */
#include "panels/ImageWell.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPixmap>
#include <QUrl>

ImageWell::ImageWell(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
}

void ImageWell::AcceptFileDrop(const QString& suffix)
{
    // Endings add up over calls; the first call also turns drops on.
    mSuffixes << suffix;
    setAcceptDrops(true);
}

QStringList ImageWell::AcceptedFiles(const QMimeData* data) const
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        // The ending has no dot: for "photo.PNG" it is "PNG", which matches an accepted "png".
        const QString suffix = QFileInfo(path).suffix();
        for (const QString& s : mSuffixes) {
            if (suffix.compare(s, Qt::CaseInsensitive) == 0) {
                files << path;
                break;
            }
        }
    }
    return files;
}

void ImageWell::SetImage(const QImage& image)
{
    mImage = image;
    ShowScaled();
}

void ImageWell::ShowScaled()
{
    if (mImage.isNull()) {
        clear();
        return;
    }
    const QSize room = contentsRect().size();
    QPixmap pix = QPixmap::fromImage(mImage);
    // Only shrinks: a 100x50 image stays 100x50 in 400x300 of room, but in 80x80 of room it
    // becomes 80x40.
    if (pix.width() > room.width() || pix.height() > room.height())
        pix = pix.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setPixmap(pix);
}

void ImageWell::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    ShowScaled();
}

void ImageWell::dragEnterEvent(QDragEnterEvent* event)
{
    if (!AcceptedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ImageWell::dragMoveEvent(QDragMoveEvent* event)
{
    if (!AcceptedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ImageWell::dropEvent(QDropEvent* event)
{
    const QStringList files = AcceptedFiles(event->mimeData());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit DropObject(files);
}
