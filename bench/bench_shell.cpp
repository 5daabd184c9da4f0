// Throughput of the background shell runner: 10 MB printed by a program in
// the interactive bash, read back chunk by chunk through ReadReturnData,
// against `cat` of the same file through a plain pipe in the same run. Also
// reports the largest gap between two turns of the event loop while the
// output flows (the user interface must not stall).
//
// Goal on the development machine: the whole transfer within 1 s, no gap
// above 50 ms.

#include "BenchLoop.h"
#include "core/AsyncShellClass.h"
#include "platform/ShellQuote.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace BenchLoop;

namespace {

constexpr qint64 TotalBytes = 10 * 1024 * 1024;

// Lines of ASCII and Japanese text, TotalBytes long in all.
QByteArray makeData()
{
    QByteArray data;
    data.reserve(TotalBytes);
    int n = 0;
    while (data.size() < TotalBytes) {
        data += QStringLiteral("L%1 パスワード mount /Volumes/share ok\n")
                    .arg(n++, 7, 10, QLatin1Char('0'))
                    .toUtf8();
    }
    data.truncate(TotalBytes - 1);
    data += '\n';
    return data;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("HOME",
            dir.path().toLocal8Bit()); // bash leaves nothing there, and never in the real one
    const QString file = dir.path() + QStringLiteral("/ten-megabytes.txt");
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(makeData()) != TotalBytes) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }

    // Plain pipe.
    qint64 catBytes = 0;
    QElapsedTimer clock;
    QProcess cat;
    QObject::connect(&cat, &QProcess::readyReadStandardOutput,
                     [&] { catBytes += cat.readAllStandardOutput().size(); });
    clock.start();
    cat.start(QStringLiteral("cat"), {file});
    const bool catDone = spin(30000, [&] { return cat.state() == QProcess::NotRunning; });
    catBytes += cat.readAllStandardOutput().size();
    const double catMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (!catDone || catBytes != TotalBytes) {
        std::fprintf(stderr, "cat gave %lld bytes\n", catBytes);
        return 1;
    }

    // The runner: bash on a pseudo-terminal, read back through the output queue
    // by a reader timer, as the console does.
    AsyncShellClass shell(ShellProcess::Interactive);
    shell.SetBackend(QStringLiteral("bash"));
    shell.StartTimer(200);
    // The reader keeps counts and the end of the text, like a reader that
    // passes the output on; it never gathers all of it.
    QString tail;
    qint64 chunks = 0;
    qint64 characters = 0;
    qint64 lines = 0;
    QTimer reader;
    reader.setInterval(5);
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto [waiting, count] = shell.HasShellResponse();
        for (int i = 0; waiting && i < count; ++i) {
            const QString chunk = shell.ReadReturnData();
            ++chunks;
            characters += chunk.size();
            lines += chunk.count(QLatin1Char('\n'));
            tail = (tail + chunk).right(256);
        }
    });
    reader.start();
    if (!spin(10000, [&] { return shell.IsRunning() && !tail.isEmpty(); })) {
        std::fprintf(stderr, "bash did not start\n");
        return 1;
    }
    spin(100, [] { return false; }); // the rest of the prompt
    tail.clear();
    chunks = characters = lines = 0;

    GapMeter gaps;
    gaps.start();
    clock.restart();
    // The marker is computed by bash, so the echo of the typed line never matches.
    shell.WriteLine(QStringLiteral("cat %1; echo END$((40+2))").arg(ShellQuote::quote(file)));
    const bool shellDone = spin(60000, [&] { return tail.contains(QLatin1String("END42")); });
    const double shellMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const double gapMs = gaps.stopMs();
    shell.Close();

    const QByteArray data = makeData();
    const QString lastLine =
        QString::fromUtf8(data.mid(data.lastIndexOf('\n', data.size() - 2) + 1));
    const qsizetype dataLines = data.count('\n');
    // Each line comes back with CR LF, plus the typed line, the marker and prompts.
    if (!shellDone || !tail.contains(QString(lastLine).replace("\n", "\r\n")) ||
        lines < dataLines || characters < QString::fromUtf8(data).size() + dataLines) {
        std::fprintf(stderr, "runner did not deliver the whole output\n");
        return 1;
    }

    std::printf("bytes:                  %lld\n", TotalBytes);
    std::printf("cat through a pipe:     %.1f ms\n", catMs);
    std::printf("runner (bash on a pty): %.1f ms (%lld chunks, %lld lines, %lld characters)\n",
                shellMs, chunks, lines, characters);
    std::printf("ratio runner / cat:     %.1f\n", shellMs / catMs);
    std::printf("largest event-loop gap: %.1f ms\n", gapMs);
    return 0;
}
