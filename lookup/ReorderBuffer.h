#pragma once

#include <QtGlobal>
#include <deque>
#include <memory>
#include <utility>

namespace queyu {

// Puts results that arrive in any order back into the order of their items. Items are added at
// the back and numbered 0, 1, 2... in the order they are added; each gets its result once, in
// any order; items come out at the front in number order, each as soon as it and every item
// before it have their results. So the sequence that comes out depends only on the items and
// their results, never on the order in which the results arrived. Only the items that have not
// come out are held; an item waiting for its result costs little more than the item itself.
template<typename Item, typename Result> class ReorderBuffer
{
public:
    // Adds item at the back and returns its number.
    int add(Item item)
    {
        m_entries.push_back(Entry{std::move(item), nullptr});
        return m_nextOut + int(m_entries.size()) - 1;
    }

    // Items added so far, those that came out included.
    int added() const { return m_nextOut + int(m_entries.size()); }
    // The number of the item at the front; added() when none is held.
    int nextOut() const { return m_nextOut; }
    bool isEmpty() const { return m_entries.empty(); }

    // Whether item number is held: added, and not come out or dropped.
    bool holds(int number) const { return number >= m_nextOut && number < added(); }

    // The item with this number. Requires holds(number).
    Item &item(int number) { return entry(number).item; }
    bool hasResult(int number) const { return entry(number).result != nullptr; }

    // Gives item number its result. Requires holds(number) and !hasResult(number).
    void put(int number, Result result)
    {
        Q_ASSERT(holds(number) && !hasResult(number));
        entry(number).result = std::make_unique<Result>(std::move(result));
    }

    // Whether the item at the front has its result, so that takeNext() may be called.
    bool isNextReady() const { return !m_entries.empty() && m_entries.front().result; }

    // Takes the item at the front with its result. Requires isNextReady().
    std::pair<Item, Result> takeNext()
    {
        Q_ASSERT(isNextReady());
        Entry front = std::move(m_entries.front());
        dropNext();
        return {std::move(front.item), std::move(*front.result)};
    }

    // Drops the item at the front, with its result if it has one, so that the items behind it
    // can come out. Requires !isEmpty().
    void dropNext()
    {
        Q_ASSERT(!isEmpty());
        m_entries.pop_front();
        ++m_nextOut;
    }

private:
    struct Entry
    {
        Item item;
        std::unique_ptr<Result> result; // a pointer, so a waiting entry costs only its size
    };

    Entry &entry(int number)
    {
        Q_ASSERT(holds(number));
        return m_entries[size_t(number - m_nextOut)];
    }
    const Entry &entry(int number) const
    {
        Q_ASSERT(holds(number));
        return m_entries[size_t(number - m_nextOut)];
    }

    // A deque: it grows at the back and shrinks at the front without moving what it holds.
    std::deque<Entry> m_entries;
    int m_nextOut = 0;
};

} // namespace queyu
