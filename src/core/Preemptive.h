#pragma once
// Lock-guarded containers: a sequence of values of any type behind a lock,
// so that one thread may fill a container while another empties it.
//
// PreemptiveArrayWrapper is the base (the sequence, the lock, the recorded
// error codes and the last item taken); PreemptiveStack pushes and pops at the
// end; PreemptiveQueue enqueues at the end and dequeues at the front.
//
// Values are QVariants. A container never copies the objects it holds: put a
// shared pointer into the variant to share an object. Every operation takes
// the container's lock; none holds it while calling another.

#include <QList>
#include <QVariant>

#include <memory>
#include <mutex>
#include <utility>

class PreemptiveArrayWrapper
{
public:
    enum ArrayError
    {
        NoError = 0,
        TakenFromEmpty = 2, // an item was to be taken from an empty container
    };

    // The element sequence. GetArray and SetArray share it with the caller.
    using Sequence = std::shared_ptr<QVariantList>;

    PreemptiveArrayWrapper();
    virtual ~PreemptiveArrayWrapper();
    PreemptiveArrayWrapper(const PreemptiveArrayWrapper&) = delete;
    PreemptiveArrayWrapper& operator=(const PreemptiveArrayWrapper&) = delete;

    // A new base container holding the same elements in the same order (the
    // objects held are shared, the sequence is new); no errors, no last item.
    std::unique_ptr<PreemptiveArrayWrapper> Clone() const;

    // The number of elements.
    int Count() const;
    // Whether at least one element is held.
    bool DataAvailable() const;

    // The element sequence itself (not a copy): the holder must not change it
    // while another thread uses the container.
    Sequence GetArray() const;
    // The given sequence becomes the element sequence (shared, not copied).
    void SetArray(Sequence array);

    // Removes and returns the most recently recorded error code; NoError when
    // none is recorded.
    ArrayError GetLastError();
    // (true, number of recorded codes), or (false, 0). Changes nothing.
    std::pair<bool, int> HasErrorOccured() const;

    // Drops every element. The error list and the last item taken stay.
    void RemoveAll();
    // Both throw std::out_of_range for an index outside 0 .. Count() - 1 and
    // then leave the container unchanged.
    void RemoveAt(int index);
    void ReplaceAt(int index, const QVariant& value);

protected:
    // Records code; the caller holds mCS.
    void RecordError(ArrayError code);

    Sequence mArray;
    mutable std::mutex mCS;
    QList<ArrayError> mError;
    QVariant mGetItem; // the last item taken
};

// Last in, first out; the top is the end of the sequence.
class PreemptiveStack : public PreemptiveArrayWrapper
{
public:
    void Push(const QVariant& value);
    // Removes the top and returns it (it becomes the last item taken). On an
    // empty stack records TakenFromEmpty and returns an empty value.
    QVariant Pop();
    // The top element; throws std::out_of_range on an empty stack.
    QVariant Top() const;
    // Pushes the top element once more; throws std::out_of_range when empty.
    void Dup();
    // Exchanges the top two elements; with fewer than two nothing happens.
    void Swap();
    // Pushes the last item taken again (it stays the last item taken).
    void UnGet();
};

// First in, first out; the front is element 0.
class PreemptiveQueue : public PreemptiveArrayWrapper
{
public:
    void EnQueue(const QVariant& value);
    // Removes the front and returns it (it becomes the last item taken). On an
    // empty queue records TakenFromEmpty and returns the last item taken, which
    // stays as it was (an empty value when nothing was ever taken).
    QVariant DeQueue();
    // Puts the last item taken back at the front (it stays the last item taken).
    void UnGet();
};
