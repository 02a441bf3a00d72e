/*
 * Turns database rows into the wizard's area objects and picks out those a locked device may
 * offer. buildPoints() joins point rows with their tag rows by point id and applies the lock list,
 * while lockedAreas() selects from points that already exist and sorts them by name. Neither keeps
 * state, and in both a repeated locked id yields repeated entries.
 */
#include "WizardAreas.h"

#include "valueObjects/Conversions.h"

#include "WizardLists.h"
#include <QHash>

using Conversions::toText;
using Conversions::toWholeNumber;

namespace WizardAreas {

QList<PointDataPtr> buildPoints(const QList<SQLiteFunctions::Row> &pointRows,
                                const QList<SQLiteFunctions::Row> &pointTagRows,
                                const std::optional<QList<qint32>> &lockedPoints)
{
    const bool locked = lockedPoints && !lockedPoints->isEmpty();
    // Grouping the tags first means each point needs one lookup instead of a pass over all tag
    // rows.
    QHash<qint32, QList<qint32>> tagsByPoint;
    for (const SQLiteFunctions::Row &tagRow : pointTagRows)
        tagsByPoint[toWholeNumber(tagRow.value(QStringLiteral("point_id")))].append(
            toWholeNumber(tagRow.value(QStringLiteral("tag_id"))));
    QList<PointDataPtr> points;
    for (const SQLiteFunctions::Row &row : pointRows) {
        const qint32 id = toWholeNumber(row.value(QStringLiteral("point_id")));
        // With locked ids 4, 9, 4, point 4 is added twice, point 9 once and point 6 not at all.
        const int copies = locked ? int(lockedPoints->count(id)) : 1;
        if (copies == 0)
            continue;
        // value() returns an empty list for a point without tags.
        const QList<qint32> tags = tagsByPoint.value(id);
        const qint32 parentId = toWholeNumber(row.value(QStringLiteral("parent_id")));
        const QString name = toText(row.value(QStringLiteral("point_name")));
        // Each copy is an object of its own, not a second pointer to the same one.
        for (int i = 0; i < copies; ++i)
            points.append(PointDataPtr::create(parentId, id, name, tags));
    }
    return points;
}

QList<PointDataPtr> lockedAreas(const QList<PointDataPtr> &points, const QList<qint32> &lockedIds)
{
    QList<PointDataPtr> offered;
    for (qint32 id : lockedIds)
        for (const PointDataPtr &point : points)
            if (point->id() == id)
                offered.append(point);
    // The loops collect in locked-id order, so sorting comes last; areas with equal names keep
    // that order.
    WizardLists::sortByName(offered);
    return offered;
}

} // namespace WizardAreas
