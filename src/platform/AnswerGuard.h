#pragma once
// Keeps a password answer written into an interactive bash's terminal from
// ever being read by that bash as a command line.
//
// Whatever the program that asked does (it ends without reading, reads only
// part, is killed, sleeps), what it leaves of the answer is still in the
// terminal when bash takes the terminal back, and bash's line editor would
// read it within a millisecond: no watch from outside can be faster. So the
// shell itself clears the way: bash runs PromptCommand() (its
// PROMPT_COMMAND) after each command and before its line editor reads the
// next one, and while the application says that an answer may be
// outstanding, that command first waits until the application has finished
// writing, then reads away (without echo) everything the terminal holds, and
// reports how much it found.
//
// The application and the shell talk through files in a folder of the
// application's own (mode 0700, removed with the guard):
// - "writing": the application is between its last look at the terminal and
//   the end of its write; the shell waits (up to 2 s) until it is gone.
// - "answer": an answer (its number, one line) may be outstanding.
// - "shell": the shell's report for that answer: its number alone while it
//   reads the terminal, then the number and the count of characters found.
//   It is written before anything is read, so that an answer found gone
//   before the report shows was taken by the program, not by the shell;
//   the shell then looks for "answer" again, and reads nothing (reporting
//   0) when the application has settled it meanwhile.

#include <QString>

#include <memory>

class QTemporaryDir;

class AnswerGuard
{
public:
    // Makes the folder; Usable() tells whether that worked.
    AnswerGuard();
    ~AnswerGuard();
    AnswerGuard(const AnswerGuard&) = delete;
    AnswerGuard& operator=(const AnswerGuard&) = delete;

    bool Usable() const;
    // The folder the guard and the shell share.
    QString Folder() const;

    // The value for PROMPT_COMMAND of the bash at path bash (empty when not
    // usable). It prints nothing; a function and a variable named
    // __quillmere_answer_guard are (re)defined each time.
    QString PromptCommand(const QString& bash) const;

    // An answer is about to be looked at and written: returns its number
    // (0 when not usable). Any report of an earlier answer is dropped.
    quint64 Begin();
    // The answer has been written (or will not be): the shell may go on.
    void Written();
    // Answer number is settled: the shell has nothing to read away for it
    // from now on. A shell that had begun to read away what the terminal
    // holds may still be at it: until ShellDone, nothing else may be
    // written to the terminal, or it would be read away too.
    void End(quint64 number);
    // After End(number): whether the shell has nothing of that answer's
    // left to do. A shell that had not begun its report by the time of End
    // finds the answer gone when it has, and reads nothing.
    bool ShellDone(quint64 number) const;

    // What the shell has reported for answer number.
    enum class Shell
    {
        Away,     // nothing: it has not taken the terminal back since
        Clearing, // it has taken the terminal back and reads what is there
        Clear,    // it found nothing left: the program had read it all
        Cleared,  // it found something and read it away
    };
    Shell Report(quint64 number) const;

private:
    std::unique_ptr<QTemporaryDir> mFolder;
    quint64 mLast = 0;
    quint64 mCurrent = 0;
};
