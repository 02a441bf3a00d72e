#pragma once

#include "Control.h"

#include <QList>
#include <QStringList>

// A scrolling list of rows shown by their labels, with single or multiple selection. The
// owner keeps the data behind the rows (in the same order) and sets the labels; the drawing
// forwards a tap on row i through tapRow(i). selectionChanged() fires only for the user's
// changes, not for the program's setSelectedIndices(); rowTapped(i) fires for every accepted tap,
// also on a row that was already chosen, after the selection has followed it.
class ListControl : public Control
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Controls belong to their screen")
    Q_PROPERTY(QStringList labels READ labels WRITE setLabels NOTIFY labelsChanged FINAL)
    // Rows that tell something (a "Loading..." placeholder) instead of offering a choice: drawn
    // without a check box.
    Q_PROPERTY(QList<int> noticeRows READ noticeRows NOTIFY labelsChanged FINAL)
    Q_PROPERTY(QList<int> selectedIndices READ selectedIndices NOTIFY selectedIndicesChanged FINAL)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndicesChanged FINAL)
    Q_PROPERTY(bool multipleSelection READ multipleSelection WRITE setMultipleSelection NOTIFY
                   multipleSelectionChanged FINAL)

public:
    explicit ListControl(const QString &name, QObject *parent = nullptr);

    QStringList labels() const { return m_labels; }
    QList<int> noticeRows() const { return m_notices; }
    QList<int> selectedIndices() const { return m_selected; }
    // The first selected row, -1 for none.
    int selectedIndex() const { return m_selected.isEmpty() ? -1 : m_selected.first(); }
    bool multipleSelection() const { return m_multiple; }
    int count() const { return int(m_labels.size()); }

    // New rows clear the selection; `notices` are the rows among them that are no choice.
    void setLabels(const QStringList &labels, const QList<int> &notices = {});
    void setSelectedIndices(const QList<int> &indices);
    void clearSelection() { setSelectedIndices({}); }
    // Leaving multiple selection keeps at most the first selected row.
    void setMultipleSelection(bool multiple);

    // A tap on a row: with single selection it selects that row; with multiple selection it
    // adds or removes it. Ignored while the list is disabled or the index is out of range.
    Q_INVOKABLE void tapRow(int index);

signals:
    void selectionChanged();
    void rowTapped(int index);
    void labelsChanged();
    void selectedIndicesChanged();
    void multipleSelectionChanged();

private:
    QStringList m_labels;
    QList<int> m_notices;
    QList<int> m_selected;
    bool m_multiple = false;
};
