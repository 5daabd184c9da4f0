#pragma once
// An image well: shows one picture scaled into its square, and, once told which
// file endings it takes, accepts local files of that kind dropped on it.

#include <QImage>
#include <QLabel>
#include <QStringList>

class QMimeData;

class ImageWell : public QLabel
{
    Q_OBJECT
public:
    explicit ImageWell(QWidget* parent = nullptr);

    // Accept dropped local files whose name ends with "." + suffix (letter case ignored).
    void AcceptFileDrop(const QString& suffix);

    // Shows image (a null image clears the well).
    void SetImage(const QImage& image);
    QImage Image() const { return mImage; }

    // The local files of a drop that the well takes, in the order dropped.
    QStringList AcceptedFiles(const QMimeData* data) const;

signals:
    // A drop that carried at least one accepted file; files in the order dropped.
    void DropObject(const QStringList& files);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowScaled();

    QStringList mSuffixes;
    QImage mImage;
};
