#pragma once

#include "classes/SQLiteFunctions.h"
#include "valueObjects/PointData.h"

#include <optional>
#include <QList>

// The areas (points) of the set-up wizard, built from the store's rows.
namespace WizardAreas {

// The areas available to the device, in the order of the point rows (the store orders them by
// name). With at least one locked id, an area is taken once for every locked id equal to its
// id and skipped otherwise; with no lock list, or an empty one, every area is taken. Each area
// gets the tag ids of its point-tag rows, in row order.
QList<PointDataPtr> buildPoints(const QList<SQLiteFunctions::Row> &pointRows,
                                const QList<SQLiteFunctions::Row> &pointTagRows,
                                const std::optional<QList<qint32>> &lockedPoints);

// The areas a device locked to these ids is offered: for each locked id in order every area
// with that id, then sorted by name.
QList<PointDataPtr> lockedAreas(const QList<PointDataPtr> &points, const QList<qint32> &lockedIds);

} // namespace WizardAreas
