#pragma once
// What a program prints to a terminal, as plain text: the printable
// characters, line feeds and carriage returns stay; a bell is counted (for
// the caller to ring); escape sequences (control sequences such as ESC [ 0 m,
// operating-system commands such as a window title, device-control and other
// strings, and the short ESC sequences) and every other control character are
// left out, not interpreted. A sequence cut between two pieces of output is
// recognised whole: the object keeps where it stands between calls.

#include <QString>

class PlainTerminalText
{
public:
    // The text of piece to show; adds the bells rung in it to bells.
    QString Take(const QString& piece, int& bells);

private:
    enum class State
    {
        Text,
        Escape,             // after ESC
        EscapeIntermediate, // ESC and intermediate characters
        Control,            // a control sequence (ESC [ or CSI)
        String,             // a command or control string, up to its end
        StringEscape,       // ESC inside a string: its end, or a new sequence
    };
    // Takes one character on from the state the last one left.
    void Step(QChar c, QString& shown, int& bells);
    // A character of text, or a control character that acts where it stands.
    static void Act(QChar c, QString& shown, int& bells);

    State mState = State::Text;
};
