// Lock-guarded containers: stack and queue order, the last item taken, error
// 2 on taking from an empty container, sharing, and use from several threads.

#include "core/Preemptive.h"

#include <QSharedPointer>
#include <QTest>

#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {
// Lists the items as strings in the order of the container's sequence. For a stack the first
// string is the bottom, because Push appends and Top reads the end.
QStringList contents(const PreemptiveArrayWrapper& c)
{
    QStringList out;
    for (const QVariant& v : *c.GetArray())
        out << v.toString();
    return out;
}
} // namespace

class TestPreemptive : public QObject
{
    Q_OBJECT
private slots:
    void newContainersAreEmpty();
    void queueOrderAndLastItem();
    void stackOrderAndLastItem();
    void stackSwapAndDup();
    void callerErrorsLeaveContainerUnchanged_data();
    void callerErrorsLeaveContainerUnchanged();
    void removeAllKeepsErrors();
    void cloneAndSharedSequence();
    void severalThreadsLoseNothingTakeNothingTwice();
};

void TestPreemptive::newContainersAreEmpty()
{
    PreemptiveStack stack;
    PreemptiveQueue queue;
    for (PreemptiveArrayWrapper* c : {static_cast<PreemptiveArrayWrapper*>(&stack),
                                      static_cast<PreemptiveArrayWrapper*>(&queue)}) {
        // A new container holds nothing, and its error state reads no error with a count of 0.
        QCOMPARE(c->Count(), 0);
        QVERIFY(!c->DataAvailable());
        QCOMPARE(c->HasErrorOccured(), std::make_pair(false, 0));
        QCOMPARE(c->GetLastError(), PreemptiveArrayWrapper::NoError);
    }
}

void TestPreemptive::queueOrderAndLastItem()
{
    PreemptiveQueue q;
    // Nothing ever taken: an empty value and error 2.
    QVERIFY(!q.DeQueue().isValid());
    // HasErrorOccured pairs a flag with a count of errors. The threaded stack test below matches
    // that count to the number of empty takes.
    QCOMPARE(q.HasErrorOccured(), std::make_pair(true, 1));
    QCOMPARE(q.GetLastError(), PreemptiveArrayWrapper::TakenFromEmpty);
    // Reading the last error clears it, so the second read gives NoError.
    QCOMPARE(q.GetLastError(), PreemptiveArrayWrapper::NoError);

    q.EnQueue("red");
    q.EnQueue("green");
    QCOMPARE(q.DeQueue().toString(), "red");
    // UnGet puts the last item taken back at the front, where DeQueue takes from.
    q.UnGet();
    QCOMPARE(contents(q), (QStringList{"red", "green"}));
    QCOMPARE(q.DeQueue().toString(), "red");
    q.UnGet();
    // Each UnGet adds the last item taken again, so two in a row give two reds at the front.
    q.UnGet();
    QCOMPARE(contents(q), (QStringList{"red", "red", "green"}));
    q.RemoveAt(0);
    QCOMPARE(q.DeQueue().toString(), "red");
    QCOMPARE(q.DeQueue().toString(), "green");
    // Empty again: the last item taken comes back, and 2 is recorded.
    QCOMPARE(q.DeQueue().toString(), "green");
    // The count is 1 again, not 2, because one of the error-state reads above cleared the earlier
    // record.
    QCOMPARE(q.HasErrorOccured(), std::make_pair(true, 1));
    QCOMPARE(q.Count(), 0);
}

void TestPreemptive::stackOrderAndLastItem()
{
    PreemptiveStack s;
    s.Push("red");
    s.Push("green");
    QCOMPARE(s.Top().toString(), "green");
    QCOMPARE(s.Pop().toString(), "green");
    s.UnGet();
    QCOMPARE(contents(s), (QStringList{"red", "green"}));
    QCOMPARE(s.Pop().toString(), "green");
    QCOMPARE(s.Pop().toString(), "red");
    // Empty: an empty value and 2; the last item taken stays red.
    QVERIFY(!s.Pop().isValid());
    QCOMPARE(s.GetLastError(), PreemptiveArrayWrapper::TakenFromEmpty);
    // UnGet still has red as the last item taken, although the empty Pop took nothing.
    s.UnGet();
    QCOMPARE(contents(s), QStringList{"red"});
}

void TestPreemptive::stackSwapAndDup()
{
    PreemptiveStack s;
    s.Push("red");
    // Swap with a single item changes nothing and records no error.
    s.Swap();
    QCOMPARE(contents(s), QStringList{"red"});
    QCOMPARE(s.HasErrorOccured(), std::make_pair(false, 0));
    s.Push("green");
    s.Push("blue");
    // Swap exchanges the two top items: green and blue trade places, and red stays at the bottom.
    s.Swap();
    QCOMPARE(contents(s), (QStringList{"red", "blue", "green"}));
    s.RemoveAt(1);
    // Dup pushes a second copy of the top item.
    s.Dup();
    QCOMPARE(contents(s), (QStringList{"red", "green", "green"}));
    // Index 0 is the bottom of the stack.
    s.ReplaceAt(0, "pink");
    QCOMPARE(contents(s), (QStringList{"pink", "green", "green"}));
}

void TestPreemptive::callerErrorsLeaveContainerUnchanged_data()
{
    // operation picks the call in the switch below, and held is how many items are pushed first.
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("held");
    QTest::newRow("Top of empty") << 0 << 0;
    QTest::newRow("Dup of empty") << 1 << 0;
    QTest::newRow("RemoveAt(Count)") << 2 << 2;
    QTest::newRow("RemoveAt(-1)") << 3 << 2;
    QTest::newRow("ReplaceAt(Count)") << 4 << 2;
}

void TestPreemptive::callerErrorsLeaveContainerUnchanged()
{
    QFETCH(int, operation);
    QFETCH(int, held);
    PreemptiveStack s;
    for (int i = 0; i < held; ++i)
        s.Push(i);
    const QStringList before = contents(s);
    bool threw = false;
    try {
        switch (operation) {
        case 0:
            s.Top();
            break;
        case 1:
            s.Dup();
            break;
        case 2:
            // With held items, index held is one past the last valid index.
            s.RemoveAt(held);
            break;
        case 3:
            s.RemoveAt(-1);
            break;
        default:
            s.ReplaceAt(held, "x");
        }
    } catch (const std::out_of_range&) {
        threw = true;
    }
    QVERIFY(threw);
    QCOMPARE(contents(s), before);
    // The lock was left: the container still works.
    s.Push("after");
    QCOMPARE(s.Pop().toString(), "after");
}

void TestPreemptive::removeAllKeepsErrors()
{
    PreemptiveQueue q;
    q.DeQueue();
    q.EnQueue("red");
    q.EnQueue("green");
    // RemoveAll empties the items but keeps the error record of the earlier empty take.
    q.RemoveAll();
    QCOMPARE(q.Count(), 0);
    QCOMPARE(q.HasErrorOccured(), std::make_pair(true, 1));
}

void TestPreemptive::cloneAndSharedSequence()
{
    auto object = QSharedPointer<QString>::create("shared");
    PreemptiveQueue q;
    q.EnQueue(QVariant::fromValue(object));
    q.EnQueue("green");
    q.DeQueue();
    q.DeQueue();
    q.EnQueue(QVariant::fromValue(object));
    q.EnQueue("green");

    std::unique_ptr<PreemptiveArrayWrapper> clone = q.Clone();
    // Clone answers a plain wrapper, not a PreemptiveQueue.
    QVERIFY(!dynamic_cast<PreemptiveQueue*>(clone.get()));
    QCOMPARE(clone->Count(), 2);
    QCOMPARE(clone->HasErrorOccured(), std::make_pair(false, 0));
    // The same object, not a copy of it.
    QCOMPARE(clone->GetArray()->at(0).value<QSharedPointer<QString>>().data(), object.data());
    // Removing from the clone leaves the queue at 2, so the clone has its own list holding the
    // same values.
    clone->RemoveAt(0);
    QCOMPARE(q.Count(), 2);

    // The sequence handed out is the container's own.
    PreemptiveArrayWrapper::Sequence seq = q.GetArray();
    seq->append("blue");
    QCOMPARE(q.Count(), 3);
    auto mine = std::make_shared<QVariantList>(QVariantList{"a"});
    // SetArray adopts the given list itself, so an append through mine shows in the queue's count.
    q.SetArray(mine);
    mine->append("b");
    QCOMPARE(q.Count(), 2);
}

void TestPreemptive::severalThreadsLoseNothingTakeNothingTwice()
{
    constexpr int producers = 4;
    constexpr int perProducer = 20000;
    // Producer p pushes p * perProducer + i, so v / perProducer recovers the producer and v %
    // perProducer the item number. For example, 40005 is item 5 of producer 2.
    constexpr int total = producers * perProducer;

    // Queue: four producers, one consumer that tests DataAvailable first (as
    // every reader in the program does).
    {
        PreemptiveQueue q;
        std::vector<std::thread> threads;
        for (int p = 0; p < producers; ++p)
            threads.emplace_back([&q, p] {
                for (int i = 0; i < perProducer; ++i)
                    q.EnQueue(p * perProducer + i);
            });
        std::vector<int> taken;
        taken.reserve(total);
        // Each entry starts at -1, so a producer's first item, number 0, passes the check.
        std::vector<int> lastPerProducer(producers, -1);
        bool ordered = true;
        // The consumer stops after total takes. Together with the duplicate check below, that
        // means every pushed value arrived.
        while (static_cast<int>(taken.size()) < total) {
            if (!q.DataAvailable()) {
                std::this_thread::yield();
                continue;
            }
            const int v = q.DeQueue().toInt();
            ordered = ordered && v % perProducer > lastPerProducer[v / perProducer];
            lastPerProducer[v / perProducer] = v % perProducer;
            taken.push_back(v);
        }
        for (auto& t : threads)
            t.join();
        QVERIFY(ordered); // each producer's items leave in the order they came
        QCOMPARE(std::set<int>(taken.begin(), taken.end()).size(), size_t(total));
        // The consumer only took after DataAvailable said yes, so no take met an empty queue and
        // no error was recorded.
        QCOMPARE(q.HasErrorOccured(), std::make_pair(false, 0));
    }

    // Stack: producers and consumers at once; an empty Pop answers an empty
    // value and records 2, so a miss is never mistaken for an item.
    {
        PreemptiveStack s;
        // Counts the consumers' empty pops, each of which must record one error.
        std::atomic<int> misses = 0;
        std::vector<std::vector<int>> takenBy(producers);
        std::atomic<int> takenCount = 0;
        std::vector<std::thread> threads;
        for (int p = 0; p < producers; ++p)
            threads.emplace_back([&s, p] {
                for (int i = 0; i < perProducer; ++i)
                    s.Push(p * perProducer + i);
            });
        for (int c = 0; c < producers; ++c)
            threads.emplace_back([&, c] {
                // Consumers stop once the shared count reaches total. Since only total values are
                // ever pushed, no consumer can take more.
                while (takenCount.load() < total) {
                    const QVariant v = s.Pop();
                    if (!v.isValid()) {
                        ++misses;
                        std::this_thread::yield();
                        continue;
                    }
                    takenBy[c].push_back(v.toInt());
                    ++takenCount;
                }
            });
        for (auto& t : threads)
            t.join();
        std::multiset<int> all;
        for (const auto& list : takenBy)
            all.insert(list.begin(), list.end());
        // The multiset counts every take and the set only distinct values. Both equal to total
        // means nothing was lost or taken twice.
        QCOMPARE(all.size(), size_t(total));
        QCOMPARE(std::set<int>(all.begin(), all.end()).size(), size_t(total));
        // The error count equals the misses, so each empty Pop recorded one error and no
        // successful Pop recorded any.
        QCOMPARE(s.HasErrorOccured().second, misses.load());
    }
}

QTEST_GUILESS_MAIN(TestPreemptive)
#include "tst_preemptive.moc"
