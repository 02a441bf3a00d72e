#pragma once

#include <QQuickItem>
#include <QString>

// Finds a drawn item by objectName in the visual tree below root (depth first). Items made by
// a Repeater or a ListView are not QObject children of the view, so findChild misses them;
// this walks childItems instead.
inline QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}
