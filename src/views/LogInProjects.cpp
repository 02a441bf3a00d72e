#include "LogIn.h"

#include "classes/StorageDirectory.h"
#include "components/controls/Keyboard.h"
#include "components/UiLogging.h"
#include "platform/Platform.h"
#include "services/FileDownload.h"
#include "WizardLists.h"
#include "WizardTexts.h"

#include <QUrl>

// The project step of the set-up wizard: the projects offered, finishing set-up, the device
// type and the organisation's logo.

// ---- projects ------------------------------------------------------------------------------

void LogIn::showProjectRows(const QList<ProjectPtr> &projects, ProjectSource source)
{
    m_hiddenProject.reset();
    m_projectSource = source;
    m_shownProjects = projects;
    QStringList labels;
    labels.reserve(projects.size());
    for (const ProjectPtr &project : projects)
        labels.append(project->name());
    m_projectList->setLabels(labels);
}

ProjectPtr LogIn::chosenProject() const
{
    const int index = m_projectList->selectedIndex();
    if (index >= 0 && index < m_shownProjects.size())
        return m_shownProjects.at(index);
    // Chosen, then hidden by the search: still the project chosen.
    return m_hiddenProject;
}

void LogIn::loadProjects()
{
    pointProjectsAc =
        WizardProjects::buildLinks(SQLiteFunctions::readPointProjectStructure(m_databaseFileName));
    projectsAc =
        WizardProjects::withTags(SQLiteFunctions::readProjects(m_databaseFileName),
                                 SQLiteFunctions::readProjectTagStructure(m_databaseFileName));
    // The store orders by character codes, which puts "clinic audit" after "Ward survey"; the
    // list is read in dictionary order like the others.
    WizardLists::sortByName(projectsAc);
    showProjectRows(projectsAc, ProjectSource::All);
    // Projects that arrive after an area was chosen: the list keeps offering only that area's
    // projects, not every project of the organisation.
    if (!firstSignIn() && lockedCount() != 1)
        if (const PointDataPtr area = chosenArea())
            showProjectsOfArea(*area);
    m_loadingalert->hide();
}

void LogIn::showProjects()
{
    const int locked = lockedCount();
    // A device that chose its area on the area list goes back there, like one with several
    // locked areas.
    if (locked > 1 || (locked == 0 && chosenArea())) {
        // This title has no line of its own under it: the line stays (with a collector id
        // shown after it).
        m_orgTitle->setText(tr(qUtf8Printable(WizardTexts::chooseProject)));
        m_back->show();
    } else {
        // The locked area's name; a record that never stored one shows the area's own name,
        // and with no area to name the step's title stands in.
        const PointDataPtr area = areaToFinishWith();
        QString title = m_setupData->serviceName();
        if (title.isEmpty() && area)
            title = area->name();
        if (title.isEmpty())
            title = tr(qUtf8Printable(WizardTexts::chooseProject));
        m_orgTitle->setText(title);
        m_intro->setText(tr(qUtf8Printable(WizardTexts::chooseProjectIntro)));
    }
    m_projectListContainer->expand();
    m_pointListContainer->collapse();
    m_next->hide();
    m_reset->hide();
    m_cancelreset->hide();
    m_appUpdate->hide();
    Keyboard::dismiss();
    offerAreaChoiceIfNeeded();
}

void LogIn::projectList_changeHandler()
{
    m_hiddenProject.reset();
    const ProjectPtr project = chosenProject();
    if (!project)
        return;
    m_setupData->setSurveyID(project->id);
    m_setupData->setSurveyType(project->type);
    m_next->show();
}

void LogIn::next_clickHandler()
{
    if (m_pointListContainer->isExpanded() && (lockedCount() > 1 || chosenArea())) {
        showProjects();
        m_back->show();
        m_search->setText(QString());
        if (m_projectSource == ProjectSource::OfArea)
            showProjectRows(filteredProjectsAc, ProjectSource::OfArea);
        else
            showProjectRows(projectsAc, ProjectSource::All);
        return;
    }
    const PointDataPtr area = areaToFinishWith();
    const ProjectPtr project = chosenProject();
    if (!area || !project)
        return;
    m_setupData->setUserID(keyData.user);
    m_setupData->setCollectorID(keyData.collector);
    m_setupData->setServiceID(area->id());
    m_setupData->setServiceName(area->name());
    m_setupData->setSurveyID(project->id);
    m_setupData->setSurveyName(project->name());
    m_setupData->setLoggedIn(true);
    m_back->hide();
    // Set-up is complete: reopening the wizard later must not start first sign-in again.
    if (firstSignIn())
        endFirstSignIn();
    Keyboard::dismiss();
    emit finish();
}

void LogIn::back_clickHandler()
{
    showPoints();
    m_back->hide();
    m_next->hide();
    m_chooseType->hide();
    m_reset->hide();
    m_cancelreset->hide();
    m_appUpdate->hide();
}

void LogIn::deviceTypeSelector_changeHandler()
{
    const QString type = m_deviceTypeSelector->selectedItem();
    if (!type.isEmpty())
        m_setupData->setDeviceType(type);
}

QUrl LogIn::logoUrl(const QUrl &apiHost, const QString &logoName)
{
    const QUrl base = Settings::endpoint(apiHost, QStringLiteral("/img/"));
    return QUrl::fromEncoded(base.toEncoded() + QUrl::toPercentEncoding(logoName) + ".png",
                             QUrl::StrictMode);
}

void LogIn::startLogoDownload()
{
    if (keyData.logo.isEmpty() || m_logoDownload->isRunning())
        return;
    m_logoDownload->setNetworkAccessManager(m_network);
    if (!StorageDirectory::ensureExists() ||
        !m_logoDownload->start(logoUrl(m_settings.apiHost, keyData.logo),
                               StorageDirectory::filePath(logoFileName)))
        qCWarning(lcUi) << "the logo download could not start";
}

void LogIn::closeSurvey()
{
    Platform::requestQuit();
}
