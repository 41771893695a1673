#pragma once

// The system's lists with a built-in cursor: walks run from the front with First and Next, and
// Next at the back leaves the cursor on the last entry. Nets and the server's databases put new
// entries at the front; a test keeps its questions in the order they were added. Stored files
// depend on these orders, so every such list of the system is one of these.

#include <cstddef>
#include <iterator>
#include <list>
#include <utility>

template <class T> class CursorList
{
public:
    using List = std::list<T>;

    CursorList() = default;
    CursorList(const CursorList&) = delete;
    CursorList& operator=(const CursorList&) = delete;

    void PushFront(T item) { m_items.push_front(std::move(item)); }
    void PushBack(T item) { m_items.push_back(std::move(item)); }

    bool First()
    {
        m_cursor = m_items.begin();
        return m_cursor != m_items.end();
    }

    bool Next()
    {
        if (m_cursor == m_items.end())
            return false;
        const auto next = std::next(m_cursor);
        if (next == m_items.end())
            return false;
        m_cursor = next;
        return true;
    }

    bool Last()
    {
        m_cursor = m_items.empty() ? m_items.end() : std::prev(m_items.end());
        return m_cursor != m_items.end();
    }

    // The entry under the cursor; the front one while the cursor is unplaced (never placed, or
    // its entry was removed); null when the list is empty.
    const T* Current() const
    {
        if (m_items.empty())
            return nullptr;
        return m_cursor == m_items.end() ? &m_items.front() : &*m_cursor;
    }

    // Moves the cursor to the first entry that matches; false and the cursor unchanged if none.
    template <class Predicate> bool Find(Predicate matches)
    {
        for (auto it = m_items.begin(); it != m_items.end(); ++it) {
            if (matches(*it)) {
                m_cursor = it;
                return true;
            }
        }
        return false;
    }

    // Unlinks the first entry that matches and hands it back; an empty T when none matches.
    template <class Predicate> T RemoveFirst(Predicate matches)
    {
        for (auto it = m_items.begin(); it != m_items.end(); ++it) {
            if (matches(*it)) {
                T removed = std::move(*it);
                if (m_cursor == it)
                    m_cursor = m_items.end();
                m_items.erase(it);
                return removed;
            }
        }
        return T();
    }

    // Unlinks every entry that matches; the cursor is unplaced when its entry goes.
    template <class Predicate> std::size_t RemoveAll(Predicate matches)
    {
        std::size_t removed = 0;
        for (auto it = m_items.begin(); it != m_items.end();) {
            if (!matches(*it)) {
                ++it;
                continue;
            }
            if (m_cursor == it)
                m_cursor = m_items.end();
            it = m_items.erase(it);
            ++removed;
        }
        return removed;
    }

    // Hands the entries out and leaves the list empty, for a caller that rebuilds it whole.
    List TakeItems()
    {
        List taken;
        taken.swap(m_items);
        m_cursor = m_items.end();
        return taken;
    }
    // The list becomes these entries, with the cursor unplaced.
    void Replace(List items)
    {
        m_items = std::move(items);
        m_cursor = m_items.end();
    }

    void Unplace() { m_cursor = m_items.end(); }
    bool IsPlaced() const { return m_cursor != m_items.end(); }
    bool IsEmpty() const { return m_items.empty(); }
    std::size_t Size() const { return m_items.size(); }
    // Front to back, for walks that must leave the cursor alone.
    const List& Items() const { return m_items; }

private:
    List m_items;
    typename List::iterator m_cursor = m_items.end();
};
