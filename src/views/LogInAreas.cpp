#include "LogIn.h"

#include "classes/ObjectToFile.h"
#include "components/controls/Keyboard.h"
#include "components/UiLogging.h"
#include "WizardAreas.h"
#include "WizardLists.h"
#include "WizardTexts.h"

// The area step of the set-up wizard: the areas available and offered, choosing and locking
// them, skipping, the search filter, and the rule that lets every device finish set-up.

// ---- areas ---------------------------------------------------------------------------------

void LogIn::showPointRows(const QList<PointDataPtr> &points, PointSource source)
{
    // New rows end the choice; the search's rows of the same list keep it (see the search).
    m_hiddenChoice.reset();
    m_pointSource = source;
    m_shownPoints = points;
    QStringList labels;
    QList<int> notices;
    labels.reserve(points.size());
    for (const PointDataPtr &point : points) {
        if (!point)
            notices.append(int(labels.size()));
        labels.append(point ? point->name() : tr(qUtf8Printable(loadingText)));
    }
    m_pointList->setLabels(labels, notices);
}

void LogIn::loadPoints()
{
    pointsAc = WizardAreas::buildPoints(SQLiteFunctions::readPointStructure(m_databaseFileName),
                                        SQLiteFunctions::readPointTagStructure(m_databaseFileName),
                                        m_setupData->lockedPoints());
    // In dictionary order, as the offered areas are: the store's order by character codes puts
    // "annexe" after "Ward 3".
    WizardLists::sortByName(pointsAc);
    if (pointsAc.size() == 1) {
        // One area only: there is nothing to choose, so the area step is never shown.
        endFirstSignIn();
        filteredPointsAc = pointsAc;
        showProjects();
    }
    showPointRows(pointsAc, PointSource::All);
    setEnabled(true);
    offerAreaChoiceIfNeeded();
}

// The area step's title. The project step's line under it would stack a second step's heading
// under this one: it gives way to the opening line (a collector id shown after it stays).
void LogIn::showAreaStepHeading()
{
    m_orgTitle->setText(tr(qUtf8Printable(WizardTexts::chooseArea)));
    const QString projectLine = tr(qUtf8Printable(WizardTexts::chooseProjectIntro));
    const QString intro = m_intro->text();
    if (intro.startsWith(projectLine))
        m_intro->setText(tr(qUtf8Printable(WizardTexts::opening)) + intro.mid(projectLine.size()));
}

void LogIn::showPoints()
{
    setEnabled(true);
    showAreaStepHeading();
    m_pointListContainer->expand();
    m_projectListContainer->collapse();
    m_back->hide();
    Keyboard::dismiss();

    const auto locked = m_setupData->lockedPoints();
    if (locked) {
        m_pointList->setEnabled(false);
        filteredPointsAc = WizardAreas::lockedAreas(pointsAc, *locked);
        showPointRows(filteredPointsAc, PointSource::Offered);
        if (filteredPointsAc.size() <= 1)
            showProjects();
        else
            m_pointList->setEnabled(true);
    } else {
        // Nothing is offered apart from the available areas: an offered area kept from an
        // earlier load must not decide the area that finishing uses.
        filteredPointsAc.clear();
        m_pointList->setEnabled(true);
        showPointRows(pointsAc, PointSource::All);
    }
}

PointDataPtr LogIn::chosenArea() const
{
    const int index = m_pointList->selectedIndex();
    if (index >= 0 && index < m_shownPoints.size())
        return m_shownPoints.at(index);
    // Chosen, then hidden by the search: still the area chosen.
    return m_hiddenChoice;
}

PointDataPtr LogIn::areaToFinishWith() const
{
    if (filteredPointsAc.size() == 1)
        return filteredPointsAc.first();
    if (pointsAc.size() == 1)
        return pointsAc.first();
    return chosenArea();
}

// Every device must be able to finish set-up while the store holds areas. Finishing needs an
// area (the single offered area, the single available area, or the one chosen in the area
// list); a device with nothing locked (after skip, with a record that has no lock list, or
// after a failed first points download) can reach the project step without one. The rule:
// whenever the project step shows while no area to finish with can be determined but areas
// are stored, the area list is offered instead, for a single choice; `next` then leads from
// the chosen area to its projects (see next_clickHandler).
void LogIn::offerAreaChoiceIfNeeded()
{
    if (!m_projectListContainer->isExpanded() || areaToFinishWith() || pointsAc.isEmpty())
        return;
    if (firstSignIn())
        endFirstSignIn();
    showAreaStepHeading();
    m_pointListContainer->expand();
    m_projectListContainer->collapse();
    m_back->hide();
    m_next->hide();
    m_pointList->setMultipleSelection(false);
    m_pointList->setEnabled(true);
    if (filteredPointsAc.size() > 1)
        showPointRows(filteredPointsAc, PointSource::Offered);
    else
        showPointRows(pointsAc, PointSource::All);
}

void LogIn::pointList_changeHandler()
{
    // The "Loading..." placeholder is not an area: tapping it selects nothing.
    QList<int> areaRows;
    for (int index : m_pointList->selectedIndices())
        if (m_shownPoints.value(index))
            areaRows.append(index);
    if (areaRows.size() != m_pointList->selectedIndices().size()) {
        m_pointList->setSelectedIndices(firstSignIn() ? areaRows : QList<int>());
        return;
    }
    if (firstSignIn()) {
        m_lock->show();
        // The chosen areas a search keeps out of the list stay chosen: they are kept in their
        // place, the rows shown follow the taps.
        QList<qint32> selected;
        for (int index : m_pointList->selectedIndices())
            selected.append(m_shownPoints.at(index)->id());
        const QSet<qint32> shown = shownAreaIds();
        QList<qint32> ids;
        for (qint32 id : m_setupData->lockedPoints().value_or(QList<qint32>()))
            if (!ids.contains(id) && (selected.contains(id) || !shown.contains(id)))
                ids.append(id);
        for (qint32 id : selected)
            if (!ids.contains(id))
                ids.append(id);
        m_setupData->setLockedPoints(ids);
        lastPointName.clear();
        if (!ids.isEmpty())
            for (const PointDataPtr &point : pointsAc)
                if (point->id() == ids.last())
                    lastPointName = point->name();
        showAreaChoice();
        return;
    }
    if (lockedCount() == 1)
        return;
    m_hiddenChoice.reset();
    const PointDataPtr area = chosenArea();
    if (!area)
        return;
    m_setupData->setServiceID(area->id());
    m_setupData->setCurrentServiceName(area->name());
    showProjectsOfArea(*area);
    m_next->show();
}

void LogIn::showProjectsOfArea(const PointData &area)
{
    const QString fileName = m_databaseFileName;
    filteredProjectsAc = WizardProjects::projectsForArea(
        area, SQLiteFunctions::readPointStructure(fileName), pointProjectsAc, projectsAc,
        [&fileName](qint32 tag) {
            return SQLiteFunctions::readProjectTagStructure(fileName, tag);
        });
    showProjectRows(filteredProjectsAc, ProjectSource::OfArea);
}

void LogIn::lock_clickHandler()
{
    endFirstSignIn();
    m_back->hide();
    m_chooseType->hide();
    const auto locked = m_setupData->lockedPoints().value_or(QList<qint32>());
    m_setupData->setLockedPoints(locked);
    if (locked.size() == 1) {
        m_setupData->setServiceID(locked.first());
        m_setupData->setServiceName(lastPointName);
    }
    if (!ObjectToFile::writeObjectToFile(*m_setupData, setupFileName))
        qCWarning(lcUi) << "the locked areas could not be saved";
    showPoints();
    sync_handler();
    m_pointList->setMultipleSelection(false);
}

void LogIn::skip_clickHandler()
{
    // The choice is the lock list, which keeps the chosen areas a search hides (as the count
    // says), not only the rows in sight.
    const QList<qint32> selected = m_setupData->lockedPoints().value_or(QList<qint32>());
    endFirstSignIn();
    m_setupData->setLockedPoints(selected);
    showPoints();
    m_back->hide();
    m_setupData->setLockedPoints(QList<qint32>());
    offerAreaChoiceIfNeeded();
    // Like locking, skipping needs the projects, which first sign-in does not download.
    sync_handler();
}

QSet<qint32> LogIn::shownAreaIds() const
{
    QSet<qint32> ids;
    for (const PointDataPtr &point : m_shownPoints)
        if (point)
            ids.insert(point->id());
    return ids;
}

void LogIn::showAreaChoice()
{
    const bool areaStep = m_pointListContainer->isExpanded();
    const bool several = m_pointList->multipleSelection();
    // While several may be chosen the choice is the lock list, which keeps what a search hides.
    const int chosen = several ? int(m_setupData->lockedPoints().value_or(QList<qint32>()).size())
                               : int(chosenArea() != nullptr);
    m_areaHint->setVisible(areaStep && several);
    m_areasChosen->setVisible(areaStep && (several || chosen > 0));
    m_areasChosen->setText(chosen == 0   ? tr("No area chosen yet")
                           : chosen == 1 ? tr("1 area chosen")
                                         : tr("%1 areas chosen").arg(chosen));
}

void LogIn::search_changeHandler()
{
    // A chosen entry that the filter keeps stays chosen.
    const QString text = m_search->text();
    // The "Loading..." row stays until the areas are loaded: there is nothing to filter yet.
    const bool loading = m_shownPoints.size() == 1 && !m_shownPoints.first();
    if (m_pointListContainer->isExpanded() && loading)
        return;
    if (m_pointListContainer->isExpanded() && firstSignIn()) {
        showPointRows(WizardLists::filterByName(pointsAc, text), PointSource::All);
        QList<int> chosenRows;
        for (qint32 id : m_setupData->lockedPoints().value_or(QList<qint32>()))
            for (int row = 0; row < m_shownPoints.size(); ++row)
                if (m_shownPoints.at(row) && m_shownPoints.at(row)->id() == id)
                    chosenRows.append(row);
        m_pointList->setSelectedIndices(chosenRows);
    } else if (m_pointListContainer->isExpanded()) {
        // The chosen area stays chosen, shown or not, so that Next still leads on from it.
        const QList<PointDataPtr> &source =
            m_pointSource == PointSource::Offered ? filteredPointsAc : pointsAc;
        const PointDataPtr chosen = chosenArea();
        showPointRows(WizardLists::filterByName(source, text), m_pointSource);
        if (chosen && m_shownPoints.contains(chosen))
            m_pointList->setSelectedIndices({int(m_shownPoints.indexOf(chosen))});
        else
            m_hiddenChoice = chosen;
        showAreaChoice();
    } else {
        const QList<ProjectPtr> &source =
            m_projectSource == ProjectSource::OfArea ? filteredProjectsAc : projectsAc;
        const ProjectPtr selected = chosenProject();
        showProjectRows(WizardLists::filterByName(source, text), m_projectSource);
        if (selected && m_shownProjects.contains(selected))
            m_projectList->setSelectedIndices({int(m_shownProjects.indexOf(selected))});
        else
            m_hiddenProject = selected;
    }
}
