// The unmount dialog's console under a flood: 10 MB printed by a program in
// the background shell (bash on a pseudo-terminal) until the whole of it is
// in the console's text, and the largest gap between two turns of the event
// loop meanwhile (the window must not stall).
//
// Goal on the development machine: the whole transfer within 1 s, no gap
// above 50 ms.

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

    GapMeter gaps;
    gaps.start();
    QElapsedTimer clock;
    clock.start();
    // The marker is computed by bash, so the echo of the typed line never matches.
    Globals::mAsyncShell->WriteLine(
        QStringLiteral("cat %1; echo END$((40+2))").arg(ShellQuote::quote(file)));
    // Done once one of the last lines is the marker (the prompt follows it).
    const bool done = spin(60000, [&] {
        QTextBlock block = console.document()->lastBlock();
        for (int i = 0; i < 3 && block.isValid(); ++i, block = block.previous())
            if (block.text().split(QChar::LineSeparator).contains(QLatin1String("END42")))
                return true;
        return false;
    });
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const double gapMs = gaps.stopMs();
    const qint64 characters = console.document()->characterCount();
    console.StopTimer();
    Globals::DisposeAsyncShell();
    if (!done || characters < TotalBytes) {
        std::fprintf(stderr, "the console did not receive the whole output (%lld characters)\n",
                     characters);
        return 1;
    }
    std::printf("bytes:                  %lld\n", TotalBytes);
    std::printf("through the console:    %.1f ms (%lld characters shown)\n", ms, characters);
    std::printf("largest event-loop gap: %.1f ms\n", gapMs);
    return 0;
}
