/*
 * Runs a text field's keys through one handler before the field sees them. The constructor
 * installs the filter on the field and makes the field its parent. eventFilter turns each key
 * press into its key text with KeyText, and a true answer stops the event. Text committed by an
 * input method is filtered one character at a time, and the field receives what the handler
 * leaves.
 */
#include "panels/KeyDownFilter.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

KeyDownFilter::KeyDownFilter(QWidget* field, Handler handler)
    : QObject(field), mHandler(std::move(handler))
{
    field->installEventFilter(this);
}

QString KeyDownFilter::KeyText(const QKeyEvent& event)
{
    auto code = [](int c) { return QString(QChar(c)); };
    switch (event.key()) {
    case Qt::Key_Backspace:
        return code(8);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return code(9);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return code(13);
    case Qt::Key_Escape:
        return code(27);
    case Qt::Key_Left:
        return code(28);
    case Qt::Key_Right:
        return code(29);
    case Qt::Key_Up:
        return code(30);
    case Qt::Key_Down:
        return code(31);
    case Qt::Key_Delete:
        return code(127);
    case Qt::Key_Home:
        return code(1);
    case Qt::Key_End:
        return code(4);
    case Qt::Key_PageUp:
        return code(11);
    case Qt::Key_PageDown:
        return code(12);
    default:
        // Any other key gives what it types, which may be empty (a modifier alone) or several
        // characters.
        return event.text();
    }
}

bool KeyDownFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning false lets the event through without asking the handler.
        if (key->modifiers() & Qt::ControlModifier)
            return false;
        const QString text = KeyText(*key);
        // Empty key text also reaches the handler, so keys that type nothing can be swallowed too.
        if (text.size() <= 1)
            return mHandler(text);
        // A key that types several characters at once is taken only when
        // every one of them would be.
        for (const QChar c : text) {
            if (mHandler(QString(c)))
                return true;
        }
        return false;
    }
    if (event->type() == QEvent::InputMethod) {
        auto* im = static_cast<QInputMethodEvent*>(event);
        const QString commit = im->commitString();
        if (!commit.isEmpty()) {
            QString kept;
            for (const QChar c : commit) {
                if (!mHandler(QString(c)))
                    kept += c;
            }
            // The commit is rewritten only when the handler took something, and the replacement
            // range is kept: for a commit of "ab" with 'a' taken, the field receives "b".
            if (kept != commit)
                im->setCommitString(kept, im->replacementStart(), im->replacementLength());
        }
        // The event always goes on to the field, carrying whatever the handler left.
        return false;
    }
    return QObject::eventFilter(watched, event);
}
