/*
 * Lock-guarded stack and queue over a shared QVariantList, where each public method holds mCS for
 * its whole body. Taking from an empty container records TakenFromEmpty rather than throwing,
 * while Top, Dup and the index checks throw std::out_of_range. The item last taken stays in
 * mGetItem, so UnGet can put it back.
 */
#include "core/Preemptive.h"

#include <stdexcept>
#include <string>

namespace {
void checkIndex(const QVariantList& array, int index)
{
    // This is checked before any change. For example, index 3 with three elements gives "index 3
    // outside 0..2", and any index on an empty list gives "outside 0..-1".
    if (index < 0 || index >= array.size())
        throw std::out_of_range("index " + std::to_string(index) + " outside 0.." +
                                std::to_string(array.size() - 1));
}
} // namespace

PreemptiveArrayWrapper::PreemptiveArrayWrapper() : mArray(std::make_shared<QVariantList>())
{
    std::lock_guard lock(mCS);
    mArray->clear();
    mError.clear();
}

PreemptiveArrayWrapper::~PreemptiveArrayWrapper()
{
    std::lock_guard lock(mCS);
    mArray->clear();
    mError.clear();
}

std::unique_ptr<PreemptiveArrayWrapper> PreemptiveArrayWrapper::Clone() const
{
    std::lock_guard lock(mCS);
    auto clone = std::make_unique<PreemptiveArrayWrapper>();
    // Only the element list is copied into the clone; mError and mGetItem start empty there.
    clone->mArray = std::make_shared<QVariantList>(*mArray);
    return clone;
}

int PreemptiveArrayWrapper::Count() const
{
    std::lock_guard lock(mCS);
    return static_cast<int>(mArray->size());
}

bool PreemptiveArrayWrapper::DataAvailable() const
{
    std::lock_guard lock(mCS);
    return !mArray->isEmpty();
}

PreemptiveArrayWrapper::Sequence PreemptiveArrayWrapper::GetArray() const
{
    std::lock_guard lock(mCS);
    return mArray;
}

void PreemptiveArrayWrapper::SetArray(Sequence array)
{
    std::lock_guard lock(mCS);
    // A null sequence becomes an empty one, so mArray is never null, which every method relies on
    // when it dereferences it.
    mArray = array ? std::move(array) : std::make_shared<QVariantList>();
}

PreemptiveArrayWrapper::ArrayError PreemptiveArrayWrapper::GetLastError()
{
    std::lock_guard lock(mCS);
    // Codes come back newest first. After two Pops on an empty stack, the first two calls return
    // TakenFromEmpty and the third returns NoError.
    return mError.isEmpty() ? NoError : mError.takeLast();
}

std::pair<bool, int> PreemptiveArrayWrapper::HasErrorOccured() const
{
    std::lock_guard lock(mCS);
    const int n = static_cast<int>(mError.size());
    return {n > 0, n};
}

void PreemptiveArrayWrapper::RemoveAll()
{
    std::lock_guard lock(mCS);
    for (QVariant& v : *mArray)
        v = QVariant();
    mArray->clear();
}

void PreemptiveArrayWrapper::RemoveAt(int index)
{
    std::lock_guard lock(mCS);
    checkIndex(*mArray, index);
    mArray->removeAt(index);
}

void PreemptiveArrayWrapper::ReplaceAt(int index, const QVariant& value)
{
    std::lock_guard lock(mCS);
    checkIndex(*mArray, index);
    (*mArray)[index] = value;
}

void PreemptiveArrayWrapper::RecordError(ArrayError code)
{
    // This takes no lock: Pop and DeQueue already hold mCS, and std::mutex is not recursive.
    mError.append(code);
}

// ---- stack

void PreemptiveStack::Push(const QVariant& value)
{
    std::lock_guard lock(mCS);
    mArray->append(value);
}

QVariant PreemptiveStack::Pop()
{
    std::lock_guard lock(mCS);
    if (mArray->isEmpty()) {
        RecordError(TakenFromEmpty);
        return QVariant();
    }
    mGetItem = mArray->takeLast();
    return mGetItem;
}

QVariant PreemptiveStack::Top() const
{
    std::lock_guard lock(mCS);
    if (mArray->isEmpty())
        throw std::out_of_range("Top of an empty stack");
    return mArray->last();
}

void PreemptiveStack::Dup()
{
    std::lock_guard lock(mCS);
    if (mArray->isEmpty())
        throw std::out_of_range("Dup of an empty stack");
    mArray->append(QVariant(mArray->last()));
}

void PreemptiveStack::Swap()
{
    std::lock_guard lock(mCS);
    const qsizetype n = mArray->size();
    if (n < 2)
        return;
    // For example, [a,b,c] becomes [a,c,b].
    mArray->swapItemsAt(n - 1, n - 2);
}

void PreemptiveStack::UnGet()
{
    std::lock_guard lock(mCS);
    // mGetItem is kept, so each UnGet pushes it again; before anything was taken it pushes an
    // empty value.
    mArray->append(mGetItem);
}

// ---- queue

void PreemptiveQueue::EnQueue(const QVariant& value)
{
    std::lock_guard lock(mCS);
    mArray->append(value);
}

QVariant PreemptiveQueue::DeQueue()
{
    std::lock_guard lock(mCS);
    if (mArray->isEmpty()) {
        RecordError(TakenFromEmpty);
        // On empty, the previously taken item is returned, not an empty value.
        return mGetItem;
    }
    mGetItem = mArray->takeFirst();
    return mGetItem;
}

void PreemptiveQueue::UnGet()
{
    std::lock_guard lock(mCS);
    // Prepending makes it the next item DeQueue returns.
    mArray->prepend(mGetItem);
}
