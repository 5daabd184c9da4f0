/*
 * Holds one option text and hands it out only while the box is ticked.
 */
#include "panels/OptionCheckBox.h"

OptionCheckBox::OptionCheckBox(QWidget* parent) : QCheckBox(parent) {}

OptionCheckBox::OptionCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
}

QString OptionCheckBox::GetOptionStr() const
{
    return isChecked() ? mOptionText : QString();
}

void OptionCheckBox::SetOptionStr(const QString& text)
{
    mOptionText = text;
}
