/*
 * Check box constructors and the lookup of the text its formats are filled with.
 */
#include "panels/OptionCB_WithTextField.h"

#include "core/AppException.h"

OptionCB_WithTextField::OptionCB_WithTextField(QWidget* parent) : QCheckBox(parent) {}

OptionCB_WithTextField::OptionCB_WithTextField(const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent)
{
}

QString OptionCB_WithTextField::CheckAndGetText() const
{
    // The error names the box by its object name, or by the class name when that name is empty.
    if (!mTextField)
        throw AppException(QStringLiteral("%1: no text field is bound")
                               .arg(objectName().isEmpty()
                                        ? QStringLiteral("OptionCB_WithTextField")
                                        : objectName()),
                           AppError::NilObject);
    const QString text = mTextField->text();
    if (text.trimmed().isEmpty())
        return mDefaultValue;
    return text;
}
