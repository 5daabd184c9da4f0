#pragma once
// Setting up a control where its container's layout puts it.

#include <QLatin1String>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

#include <initializer_list>

// Names control (its Qt object name) and places it in its parent.
template <typename W>
W* Place(W* control, const char* name, int left, int top, int width, int height)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    return control;
}

// Black text on white in the given colour groups, whatever the appearance.
inline void SetBlackOnWhite(QWidget* control, std::initializer_list<QPalette::ColorGroup> groups)
{
    QPalette palette = control->palette();
    for (const QPalette::ColorGroup group : groups) {
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::Text, Qt::black);
    }
    control->setPalette(palette);
}

// Fills a field the program writes, showing the start of the text (the
// cursor at 0) however long it is.
inline void SetTextShowingStart(QLineEdit* field, const QString& text)
{
    field->setText(text);
    field->setCursorPosition(0);
}
