#pragma once
// Text the registered-server store can hold. The store is XML 1.0, which has
// no way to write most C0 control characters, U+FFFE, U+FFFF or half of a
// surrogate pair; a field whose value goes into the store shows each such
// character as U+FFFD (the replacement character) instead, so that what is
// saved is what the user sees.

#include <QString>
#include <QValidator>

namespace StorableText {

// Whether XML 1.0 can hold the character: tab, line feed, carriage return,
// U+0020-U+D7FF, U+E000-U+FFFD and U+10000-U+10FFFF.
bool CanHold(char32_t c);

// The position of the first character of text that XML 1.0 cannot hold (an
// unpaired surrogate counts as one), or -1.
qsizetype FirstUnstorable(const QString& text);

// text with every character that XML 1.0 cannot hold replaced by U+FFFD.
QString Storable(const QString& text);

} // namespace StorableText

// Keeps a text field's value storable: every character that XML 1.0 cannot
// hold, typed, pasted or set, becomes U+FFFD. Never refuses an input.
class StorableTextValidator : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};
