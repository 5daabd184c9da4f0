#pragma once
// The pictures shipped inside the application: the application icon and the
// placeholder shown where a volume icon is missing. Each is read once, on the
// first call, and the same picture is answered from then on.

#include <QImage>

// The application icon, 512 pixels high.
const QImage& AppIcon();

// The placeholder for a missing or unreadable volume icon.
const QImage& NoIconImage();
