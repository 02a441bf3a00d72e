#pragma once

#include "components/controls/Control.h"

#include <QStringList>

// A bar of buttons of which one is selected at a time, filled from a list of entries (shown
// by name). A tap on a segment is tapIndex(i): it selects that entry and emits changed() when
// the selection moved; setSelectedIndex() is the program's own choice and emits nothing but
// the property change. Drawn by AltButtonBarView with the skin named by `skin`.
class AltButtonBar : public Control
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Controls belong to their screen")
    Q_PROPERTY(QStringList entries READ entries WRITE setEntries NOTIFY entriesChanged FINAL)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY
                   selectedIndexChanged FINAL)
    Q_PROPERTY(QString selectedItem READ selectedItem NOTIFY selectedIndexChanged FINAL)
    Q_PROPERTY(QString skin READ skin WRITE setSkin NOTIFY skinChanged FINAL)

public:
    explicit AltButtonBar(const QString &name, QObject *parent = nullptr);

    QStringList entries() const { return m_entries; }
    // -1 for none.
    int selectedIndex() const { return m_selectedIndex; }
    // The selected entry's name, empty for none.
    QString selectedItem() const;
    QString skin() const { return m_skin; }
    int count() const { return int(m_entries.size()); }

    // New entries clear the selection.
    void setEntries(const QStringList &entries);
    // Out-of-range indices select nothing.
    void setSelectedIndex(int index);
    void setSkin(const QString &skin);

    // The user's tap on segment i; ignored while disabled or hidden, or out of range.
    Q_INVOKABLE void tapIndex(int index);

signals:
    void changed();
    void entriesChanged();
    void selectedIndexChanged();
    void skinChanged();

private:
    QStringList m_entries;
    int m_selectedIndex = -1;
    QString m_skin = QStringLiteral("AltButtonBarSkin");
};
