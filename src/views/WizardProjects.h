#pragma once

#include "classes/SQLiteFunctions.h"
#include "valueObjects/PointData.h"
#include "valueObjects/Project.h"

#include <functional>
#include <QList>

// A project offered at an area (a row of PointProjects).
struct PointProjectLink
{
    qint32 point_id = 0;
    qint32 project_id = 0;
    bool operator==(const PointProjectLink &) const = default;
};

// Which projects the set-up wizard offers, built from the store's rows.
namespace WizardProjects {

QList<PointProjectLink> buildLinks(const QList<SQLiteFunctions::Row> &pointProjectRows);

// Gives each project as tags the distinct tag ids of its project-tag rows, in the order first
// met, and returns the same list.
QList<ProjectPtr> withTags(const QList<ProjectPtr> &projects,
                           const QList<SQLiteFunctions::Row> &projectTagRows);

// The ids of an area's ancestors, nearest first, starting from its parent id: for each id every
// point row with that id is followed to its parent; an id without a point row ends its chain.
// An id is followed at most once, so a chain that loops back (to the area itself or to an
// ancestor) ends there.
QList<qint32> checkPointParent(qint32 areaId, qint32 parentId,
                               const QList<SQLiteFunctions::Row> &allPointRows);

// The projects offered for an area, each once and sorted by name: those linked to the area,
// those linked to its ancestors, and those sharing one of the area's own tags. Only projects of
// `projects` (the offerable ones) are taken. projectTagsOfTag gives the project-tag rows of one
// tag id.
QList<ProjectPtr>
projectsForArea(const PointData &area, const QList<SQLiteFunctions::Row> &allPointRows,
                const QList<PointProjectLink> &links, const QList<ProjectPtr> &projects,
                const std::function<QList<SQLiteFunctions::Row>(qint32 tagId)> &projectTagsOfTag);

} // namespace WizardProjects
