// The unmount dialog's console under a flood, printed by a program in the
// background shell (bash on a pseudo-terminal): the time until the whole of
// it is in the console's text, and the largest gap between two turns of the
// event loop meanwhile (the window must not stall). Two floods: 10 MB of
// short lines, and one line of 1 MB without a line end.
//
// Goals on the development machine: the 10 MB within 1 s, the 1 MB line
// within 2 s, no gap above 50 ms in either.

#include "BenchLoop.h"
#include "core/GlobalsShell.h"
#include "mount/gui/ConsoleTextArea.h"
#include "platform/ShellQuote.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace BenchLoop;

namespace {

constexpr qint64 TotalBytes = 10 * 1024 * 1024;
constexpr qint64 LongLineBytes = 1024 * 1024;

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("HOME", dir.path().toLocal8Bit());
    const QString file = dir.path() + QStringLiteral("/ten-megabytes.txt");
    {
        QByteArray data;
        data.reserve(TotalBytes);
        for (int n = 0; data.size() < TotalBytes; ++n)
            data += QStringLiteral("L%1 mount /Volumes/share ok, unmounted\n")
                        .arg(n, 7, 10, QLatin1Char('0'))
                        .toUtf8();
        data.truncate(TotalBytes - 1);
        data += '\n';
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != TotalBytes)
            return 1;
    }

    Globals::CreateAsyncShell(ShellProcess::Interactive);
    Globals::mAsyncShell->StartTimer(200);
    Globals::mPromptStack = std::make_shared<PreemptiveStack>();
    ConsoleTextArea console;
    console.resize(600, 120);
    console.show();
    console.StartTimer();
    if (!spin(10000, [&] { return Globals::mAsyncShell->IsRunning(); }))
        return 1;
    spin(300, [] { return false; }); // the prompt

    // Runs command in the shell and waits for the marker it prints last;
    // answers false when the console did not get at least bytes characters.
    int runs = 0;
    const auto measure = [&console, &runs](const char* name, const QString& command, qint64 bytes) {
        const int mark = 42 + runs++;
        GapMeter gaps;
        gaps.start();
        QElapsedTimer clock;
        clock.start();
        const qint64 before = console.document()->characterCount();
        // The marker is computed by bash, so the echo of the typed line never matches.
        Globals::mAsyncShell->WriteLine(command +
                                        QStringLiteral("; echo END$((%1+2))").arg(mark - 2));
        // Done once one of the last lines is the marker (the prompt follows it).
        const bool done = spin(300000, [&] {
            QTextBlock block = console.document()->lastBlock();
            for (int i = 0; i < 3 && block.isValid(); ++i, block = block.previous())
                if (block.text()
                        .split(QChar::LineSeparator)
                        .contains(QStringLiteral("END%1").arg(mark)))
                    return true;
            return false;
        });
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        const double gapMs = gaps.stopMs();
        const qint64 characters = console.document()->characterCount() - before;
        if (!done || characters < bytes) {
            std::fprintf(stderr,
                         "%s: the console did not receive the whole output (%lld characters)\n",
                         name, characters);
            return false;
        }
        std::printf("%s\n", name);
        std::printf("  bytes:                  %lld\n", bytes);
        std::printf("  through the console:    %.1f ms (%lld characters shown)\n", ms, characters);
        std::printf("  largest event-loop gap: %.1f ms\n", gapMs);
        return true;
    };
    const bool lines = measure("10 MB of short lines",
                               QStringLiteral("cat %1").arg(ShellQuote::quote(file)), TotalBytes);
    const bool longLine =
        lines && measure("one line of 1 MB without a line end",
                         QStringLiteral("head -c %1 /dev/zero | tr '\\0' x").arg(LongLineBytes),
                         LongLineBytes);
    console.StopTimer();
    Globals::DisposeAsyncShell();
    return lines && longLine ? 0 : 1;
}
