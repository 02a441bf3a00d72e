#pragma once

#include <algorithm>
#include <QCollator>
#include <QList>
#include <QLocale>
#include <QString>

// Ordering and filtering of the wizard's lists of areas and projects (anything with name()).
namespace WizardLists {

// The collation for a language: a device set to C/POSIX (a kiosk service's usual locale) has
// no dictionary order of its own and would sort by code point, capitals first.
inline QLocale collationLocale(const QLocale &locale)
{
    return locale.language() == QLocale::C ? QLocale(QLocale::English) : locale;
}

// Sorts by name in the dictionary order of the device's language (letters before letter case),
// keeping the order of equal names.
template <typename Ptr> void sortByName(QList<Ptr> &list, const QLocale &locale = QLocale())
{
    QCollator collator(collationLocale(locale));
    collator.setNumericMode(false);
    std::stable_sort(list.begin(), list.end(), [&collator](const Ptr &a, const Ptr &b) {
        return collator.compare(a->name(), b->name()) < 0;
    });
}

// True when the name contains the search text, ignoring case; an empty text matches all.
inline bool nameMatches(const QString &name, const QString &searchText)
{
    return searchText.isEmpty() || name.toLower().contains(searchText.toLower());
}

template <typename Ptr> QList<Ptr> filterByName(const QList<Ptr> &list, const QString &searchText)
{
    QList<Ptr> kept;
    for (const Ptr &entry : list)
        if (entry && nameMatches(entry->name(), searchText))
            kept.append(entry);
    return kept;
}

} // namespace WizardLists
