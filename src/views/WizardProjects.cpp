/*
 * Turns rows read from the store into the list of projects offered at an area. Links come from
 * buildLinks and tags from withTags, while projectsForArea gathers project ids from the area's
 * links, then from those of the ancestors that checkPointParent finds, then from its tags, and
 * drops ids without a matching project. No state is kept between calls, but withTags writes into
 * the projects it is handed, so other holders of those pointers see the new tags.
 */
#include "WizardProjects.h"

#include "valueObjects/Conversions.h"
#include "WizardLists.h"

#include <QSet>

using Conversions::toWholeNumber;

namespace WizardProjects {

QList<PointProjectLink> buildLinks(const QList<SQLiteFunctions::Row> &pointProjectRows)
{
    QList<PointProjectLink> links;
    links.reserve(pointProjectRows.size());
    for (const SQLiteFunctions::Row &row : pointProjectRows)
        links.append({toWholeNumber(row.value(QStringLiteral("point_id"))),
                      toWholeNumber(row.value(QStringLiteral("project_id")))});
    return links;
}

QList<ProjectPtr> withTags(const QList<ProjectPtr> &projects,
                           const QList<SQLiteFunctions::Row> &projectTagRows)
{
    QHash<qint32, QList<qint32>> tagsByProject;
    for (const SQLiteFunctions::Row &row : projectTagRows) {
        // The lookup creates an empty list for a project met for the first time. The reference is
        // good only until the next insertion into the hash, so it is fetched anew for each row.
        QList<qint32> &tags = tagsByProject[toWholeNumber(row.value(QStringLiteral("project_id")))];
        const qint32 tag = toWholeNumber(row.value(QStringLiteral("tag_id")));
        if (!tags.contains(tag))
            tags.append(tag);
    }
    // A project without rows gets an empty list, which clears tags from an earlier call.
    for (const ProjectPtr &project : projects)
        project->tags = tagsByProject.value(project->id);
    return projects;
}

QList<qint32> checkPointParent(qint32 areaId, qint32 parentId,
                               const QList<SQLiteFunctions::Row> &allPointRows)
{
    QList<qint32> ancestors;
    // With area 5 under 3 and 3 under 5, id 3 is taken, then 5 counts as followed already and the
    // result is {3}.
    QSet<qint32> followed{areaId};
    QList<qint32> pending{parentId};
    while (!pending.isEmpty()) {
        const qint32 id = pending.takeFirst();
        if (id == 0 || followed.contains(id))
            continue;
        followed.insert(id);
        // A parent the store does not hold is no ancestor: its links are not followed.
        bool stored = false;
        for (const SQLiteFunctions::Row &row : allPointRows)
            if (toWholeNumber(row.value(QStringLiteral("point_id"))) == id) {
                stored = true;
                pending.append(toWholeNumber(row.value(QStringLiteral("parent_id"))));
            }
        if (stored)
            ancestors.append(id);
    }
    return ancestors;
}

QList<ProjectPtr>
projectsForArea(const PointData &area, const QList<SQLiteFunctions::Row> &allPointRows,
                const QList<PointProjectLink> &links, const QList<ProjectPtr> &projects,
                const std::function<QList<SQLiteFunctions::Row>(qint32 tagId)> &projectTagsOfTag)
{
    // The first of the offerable projects with each id.
    QHash<qint32, ProjectPtr> offerable;
    // Walked backwards because insert replaces an entry: of two projects with one id, the first in
    // the list goes in last and stays.
    for (auto it = projects.crbegin(); it != projects.crend(); ++it)
        offerable.insert((*it)->id, *it);
    QList<ProjectPtr> offered;
    QSet<qint32> offeredIds;
    const auto add = [&](qint32 projectId) {
        if (offeredIds.contains(projectId))
            return;
        if (const ProjectPtr project = offerable.value(projectId)) {
            offered.append(project);
            offeredIds.insert(projectId);
        }
    };
    const auto addLinkedTo = [&](qint32 pointId) {
        for (const PointProjectLink &link : links)
            if (link.point_id == pointId)
                add(link.project_id);
    };

    addLinkedTo(area.id());
    for (qint32 ancestor : checkPointParent(area.id(), area.parent_id(), allPointRows))
        addLinkedTo(ancestor);
    // Calling an empty std::function would throw, so without one the tags are passed over.
    if (projectTagsOfTag)
        for (qint32 tag : area.tags())
            for (const SQLiteFunctions::Row &row : projectTagsOfTag(tag))
                add(toWholeNumber(row.value(QStringLiteral("project_id"))));

    WizardLists::sortByName(offered);
    return offered;
}

} // namespace WizardProjects
