#pragma once

#include <QList>
#include <utility>

// An array of owned elements that sorts itself with a gap insertion sort
// (gaps 1, 4, 13, 40, ...). The sort is not stable; callers rely on its exact
// order of equal elements, so it stays this sort.
template <class T> class CSortableObArray {
public:
    virtual ~CSortableObArray() = default;

    template <class Compare> // int(const T&, const T&)
    void Sort(Compare cmp) {
        const qsizetype n = m_items.size();
        if (n < 1)
            return;
        qsizetype h = 1;
        while (h <= n)
            h = 3 * h + 1;
        while (h > 2) {
            h /= 3;
            if (h < n) {
                for (qsizetype j = h; j < n; ++j) {
                    for (qsizetype k = j; k - h >= 0 && cmp(m_items[k], m_items[k - h]) < 0; k -= h)
                        m_items.swapItemsAt(k, k - h);
                }
            }
        }
    }

    qsizetype GetSize() const { return m_items.size(); }

    // Called at the end of RemoveAllRows; nothing in this system overrides it.
    virtual void OnRowsRemoved(int) {}
    virtual bool RemoveRow(qsizetype index) {
        if (index < 0 || index >= m_items.size())
            return false;
        m_items.removeAt(index);
        return true;
    }

    // Removes the first n elements (all when n exceeds the size).
    void RemoveFirst(qsizetype n) {
        if (n > 0)
            m_items.remove(0, qMin(n, m_items.size()));
    }

protected:
    QList<T> m_items;
};
