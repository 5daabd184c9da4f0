#pragma once
// A check box bound to a text field. Its contribution to the command line is
// one of its formats (each holding one "%s") filled with the field's text, or
// with the default value while the field is blank. The panels write the four
// public properties directly when the box opens.

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>

class OptionCB_WithTextField : public QCheckBox
{
    Q_OBJECT
public:
    explicit OptionCB_WithTextField(QWidget* parent = nullptr);
    OptionCB_WithTextField(const QString& caption, QWidget* parent = nullptr);

    QString mFormatStr;             // quoted format, for example "-F '%s' "
    QPointer<QLineEdit> mTextField; // the bound field
    QString mDefaultValue;          // used while the field is blank
    QString mFormatPlainStr;        // plain format, for example "-F %s "

    // The value that fills the formats: the default value when the bound
    // field's text is empty after trimming, else the field's text untrimmed.
    // The box's own tick is not consulted. Throws AppException (NilObject)
    // when no field is bound.
    QString CheckAndGetText() const;
};
