/*
 * Keeps a list of entries and the index of the selected one. Program and taps both select through
 * setSelectedIndex(), which turns a bad index into -1, so the index either is -1 or fits the list.
 */
#include "AltButtonBar.h"

AltButtonBar::AltButtonBar(const QString &name, QObject *parent) : Control(name, parent) {}

QString AltButtonBar::selectedItem() const
{
    return m_selectedIndex >= 0 ? m_entries.at(m_selectedIndex) : QString();
}

void AltButtonBar::setEntries(const QStringList &entries)
{
    // Cleared before the list is replaced, so an old index never points into a shorter list;
    // setting equal entries clears it too.
    setSelectedIndex(-1);
    if (m_entries == entries)
        return;
    m_entries = entries;
    emit entriesChanged();
}

void AltButtonBar::setSelectedIndex(int index)
{
    if (index < 0 || index >= count())
        index = -1;
    if (m_selectedIndex == index)
        return;
    m_selectedIndex = index;
    emit selectedIndexChanged();
}

void AltButtonBar::setSkin(const QString &skin)
{
    if (m_skin == skin)
        return;
    m_skin = skin;
    emit skinChanged();
}

void AltButtonBar::tapIndex(int index)
{
    if (!isVisible() || !isEnabled() || index < 0 || index >= count())
        return;
    // Compared before the old index is overwritten. Tapping the selected entry again emits
    // nothing.
    const bool moved = index != m_selectedIndex;
    setSelectedIndex(index);
    if (moved)
        emit changed();
}
