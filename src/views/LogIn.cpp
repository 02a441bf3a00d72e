#include "LogIn.h"

#include "WizardAreas.h"
#include "WizardLists.h"
#include "WizardReset.h"
#include "app/Platform.h"
#include "classes/CreateSQLiteTables.h"
#include "classes/ObjectToFile.h"
#include "classes/StorageDirectory.h"
#include "components/UiLogging.h"
#include "components/controls/Keyboard.h"
#include "services/ApiParameters.h"
#include "services/FileDownload.h"
#include "services/GetPointsService.h"
#include "services/GetProjectsService.h"
#include "services/ResponseUploader.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QUrl>

namespace {

const QString chooseAreaTitle = QStringLiteral("Choose your area.");
const QString chooseProjectTitle = QStringLiteral("Choose your project.");
const QString chooseProjectIntro = QStringLiteral("Choose your project:");
const QString firstSignInTitle = QStringLiteral("Select where you'd like this device to be used.");

bool isJsonObject(const QString &body)
{
    return QJsonDocument::fromJson(body.toUtf8()).isObject();
}

} // namespace

LogIn::LogIn(QNetworkAccessManager *network, const Settings &settings, QObject *parent)
    : Control(QStringLiteral("login"), parent), m_network(network), m_settings(settings),
      m_setupData(SetupDataPtr::create()), m_header(new LabelControl(QStringLiteral("header"), this)),
      m_orgTitle(new LabelControl(QStringLiteral("orgTitle"), this)),
      m_intro(new LabelControl(QStringLiteral("intro"), this)),
      m_enterData(new GroupControl(QStringLiteral("enterData"), this)),
      m_search(new TextBoxControl(QStringLiteral("search"), this)),
      m_pointListContainer(new GroupControl(QStringLiteral("pointListContainer"), this)),
      m_pointList(new ListControl(QStringLiteral("pointList"), this)),
      m_projectListContainer(new GroupControl(QStringLiteral("projectListContainer"), this)),
      m_projectList(new ListControl(QStringLiteral("projectList"), this)),
      m_lock(new ButtonControl(QStringLiteral("lock"), QStringLiteral("NextButton"), this)),
      m_skip(new ButtonControl(QStringLiteral("skip"), QStringLiteral("DefaultButton"), this)),
      m_back(new ButtonControl(QStringLiteral("back"), QStringLiteral("BackButton"), this)),
      m_next(new ButtonControl(QStringLiteral("next"), QStringLiteral("NextButton"), this)),
      m_chooseType(new GroupControl(QStringLiteral("chooseType"), this)),
      m_deviceTypeSelector(new AltButtonBar(QStringLiteral("deviceTypeSelector"), this)),
      m_statusPanel(new GroupControl(QStringLiteral("statusPanel"), this)),
      m_sync(new ButtonControl(QStringLiteral("sync"), QStringLiteral("SyncButton"), this)),
      m_offline(new GroupControl(QStringLiteral("offline"), this)),
      m_online(new ButtonControl(QStringLiteral("online"), QStringLiteral("OnlineButton"), this)),
      m_amber(new LabelControl(QStringLiteral("amber"), this)),
      m_numberCompletedGroup(new GroupControl(QStringLiteral("numberCompletedGroup"), this)),
      m_numberCompleted(new LabelControl(QStringLiteral("numberCompleted"), this)),
      m_loadingalert(new LabelControl(QStringLiteral("loadingalert"), this)),
      m_reset(new ButtonControl(QStringLiteral("reset"), QStringLiteral("RedButton"), this)),
      m_cancelreset(
          new ButtonControl(QStringLiteral("cancelreset"), QStringLiteral("DefaultButton"), this)),
      m_appUpdate(
          new ButtonControl(QStringLiteral("appUpdate"), QStringLiteral("DefaultButton"), this)),
      m_exit(new ButtonControl(QStringLiteral("exit"), QStringLiteral("DefaultButton"), this)),
      m_show(new LabelControl(QStringLiteral("show"), this)),
      m_updateView(new GroupControl(QStringLiteral("updateView"), this)),
      m_updateHeader(new LabelControl(QStringLiteral("updateHeader"), this)),
      m_updateInfo(new LabelControl(QStringLiteral("updateInfo"), this)),
      m_update(new ButtonControl(QStringLiteral("update"), QStringLiteral("NextButton"), this)),
      m_closeUpdateScreen(new ButtonControl(QStringLiteral("closeUpdateScreen"),
                                            QStringLiteral("DefaultButton"), this)),
      m_getPoints(new GetPointsService(network, settings, this)),
      m_getProjects(new GetProjectsService(network, settings, this)),
      m_sendData(new ResponseUploader(ResponseUploader::Form::Wizard, network, settings, this)),
      m_logoDownload(new FileDownload(network, this))
{
    m_header->setText(QStringLiteral("Device set-up"));
    m_intro->setText(QStringLiteral("Set this device up for your survey."));
    m_show->setText(QStringLiteral("Choose the area and the project to return to the survey."));
    m_search->setPrompt(QStringLiteral("Search"));
    m_lock->setText(QStringLiteral("Lock to selected areas"));
    m_skip->setText(QStringLiteral("Skip"));
    m_back->setText(QStringLiteral("Back"));
    m_next->setText(QStringLiteral("Next"));
    m_sync->setText(QStringLiteral("Synchronise"));
    m_online->setText(QStringLiteral("Online"));
    m_amber->setSource(QStringLiteral("qrc:/Pollen/assets/icons/amber.svg"));
    m_loadingalert->setText(QStringLiteral("Synchronising with the server. Please wait..."));
    m_reset->setText(QStringLiteral("Reset device"));
    m_cancelreset->setText(QStringLiteral("Cancel"));
    m_appUpdate->setText(QStringLiteral("App update"));
    m_exit->setText(QStringLiteral("Exit"));
    m_updateHeader->setText(QStringLiteral("App update"));
    m_updateInfo->setText(
        QStringLiteral("Download the latest version of the app, then install it."));
    m_update->setText(QStringLiteral("Download"));
    m_closeUpdateScreen->setText(QStringLiteral("Close app"));
    setNumberCompleted(0);

    for (Control *hidden : std::initializer_list<Control *>{
             m_lock, m_skip, m_back, m_next, m_chooseType, m_statusPanel, m_sync, m_offline,
             m_online, m_numberCompletedGroup, m_loadingalert, m_reset, m_cancelreset,
             m_appUpdate, m_show, m_updateView})
        hidden->hide();
    m_projectListContainer->collapse();

    connect(m_header, &LabelControl::clicked, this, &LogIn::header_clickHandler);
    connect(m_cancelreset, &ButtonControl::clicked, this, &LogIn::cancelreset_clickHandler);
    connect(m_reset, &ButtonControl::clicked, this, &LogIn::reset_clickHandler);
    connect(m_lock, &ButtonControl::clicked, this, &LogIn::lock_clickHandler);
    connect(m_skip, &ButtonControl::clicked, this, &LogIn::skip_clickHandler);
    connect(m_next, &ButtonControl::clicked, this, &LogIn::next_clickHandler);
    connect(m_back, &ButtonControl::clicked, this, &LogIn::back_clickHandler);
    connect(m_search, &TextBoxControl::changed, this, &LogIn::search_changeHandler);
    connect(m_pointList, &ListControl::selectionChanged, this, &LogIn::pointList_changeHandler);
    connect(m_projectList, &ListControl::selectionChanged, this,
            &LogIn::projectList_changeHandler);
    connect(m_deviceTypeSelector, &AltButtonBar::changed, this,
            &LogIn::deviceTypeSelector_changeHandler);
    connect(m_sync, &ButtonControl::clicked, this, [this] { sync_handler(); });
    connect(m_offline, &GroupControl::clicked, this, [this] { sync_handler(); });
    connect(m_loadingalert, &LabelControl::clicked, this, &LogIn::loadingalert_clickHandler);
    connect(m_exit, &ButtonControl::clicked, this, &LogIn::closeSurvey);
    connect(m_appUpdate, &ButtonControl::clicked, this, &LogIn::appUpdate_clickHandler);
    connect(m_update, &ButtonControl::clicked, this, &LogIn::update_clickHandler);
    connect(m_closeUpdateScreen, &ButtonControl::clicked, this, &LogIn::closeSurvey);

    connect(m_getPoints, &HttpService::result, this, &LogIn::pointsResult);
    connect(m_getPoints, &HttpService::fault, this, [this] { pointsFault(); });
    connect(m_getProjects, &HttpService::result, this, &LogIn::projectsResult);
    connect(m_getProjects, &HttpService::fault, this, [this] { projectsFault(); });
    connect(m_sendData, &ResponseUploader::loopFinished, this, &LogIn::uploadEnded);
    connect(m_sendData, &ResponseUploader::dataNotSent, this, [this] { uploadEnded(); });
    connect(m_logoDownload, &FileDownload::finished, this, [this](bool ok) {
        if (ok)
            m_setupData->setLogo(QUrl::fromLocalFile(StorageDirectory::filePath(logoFileName))
                                     .toString());
    });
}

LogIn::~LogIn() = default;

void LogIn::setSetupData(const SetupDataPtr &setupData)
{
    const SetupDataPtr record = setupData ? setupData : SetupDataPtr::create();
    if (record == m_setupData)
        return;
    m_setupData = record;
    m_sendData->setSetupData(m_setupData);
    emit setupDataChanged();
}

void LogIn::setDatabaseFileName(const QString &databaseFileName)
{
    if (databaseFileName == m_databaseFileName)
        return;
    m_databaseFileName = databaseFileName;
    emit databaseFileNameChanged();
}

void LogIn::setLoginStatus(const QString &loginStatus)
{
    if (loginStatus == m_loginStatus)
        return;
    m_loginStatus = loginStatus;
    emit loginStatusChanged();
}

void LogIn::setQuickUpdate(bool quickUpdate)
{
    if (quickUpdate == m_quickUpdate)
        return;
    m_quickUpdate = quickUpdate;
    emit quickUpdateChanged();
}

void LogIn::setNumberCompleted(int count)
{
    numberCompletedInt = count;
    m_numberCompleted->setText(count == 1 ? QStringLiteral("1 response waiting to be sent")
                                          : QStringLiteral("%1 responses waiting to be sent")
                                                .arg(count));
    emit numberCompletedIntChanged();
}

int LogIn::lockedCount() const
{
    const auto locked = m_setupData->lockedPoints();
    return locked ? int(locked->size()) : 0;
}

void LogIn::endFirstSignIn()
{
    setLoginStatus(QString());
    m_pointList->setMultipleSelection(false);
    m_lock->hide();
    m_skip->hide();
}

// ---- start ---------------------------------------------------------------------------------

void LogIn::init()
{
    m_setupData->setCurrentServiceName(std::nullopt);
    keyData = SQLiteFunctions::getKeys(m_databaseFileName).value_or(KeyData());

    // The placeholder stays until the areas are loaded; it is not an area.
    m_shownPoints.append(PointDataPtr());
    QStringList labels = m_pointList->labels();
    labels.append(loadingText);
    m_pointList->setLabels(labels);

    m_back->hide();
    m_numberCompletedGroup->hide();
    m_chooseType->hide();
    m_enterData->show();
    m_enterData->expand();
    m_search->setText(QString());
    CreateSQLiteTables::createTables(m_databaseFileName);
    setNumberCompleted(SQLiteFunctions::getStoredRecords(m_databaseFileName));
    m_online->hide();

    if (firstSignIn()) {
        m_setupData->setLockedPoints(QList<qint32>());
        m_getPoints->databaseFileName = m_databaseFileName;
        m_getPoints->send(ApiParameters::keyAndPoints(keyData.key, keyData.secret, std::nullopt));
        m_orgTitle->setText(firstSignInTitle);
        m_pointListContainer->expand();
        m_projectListContainer->collapse();
        m_pointList->setMultipleSelection(true);
        m_lock->hide();
        m_skip->show();
        deviceTypes = {QStringLiteral("Tablet"), QStringLiteral("Kiosk")};
        m_deviceTypeSelector->setEntries(deviceTypes);
        m_deviceTypeSelector->setSelectedIndex(0);
        m_chooseType->show();
        startLogoDownload();
    } else {
        m_statusPanel->show();
        m_sync->show();
        m_chooseType->hide();
        m_lock->hide();
        m_skip->hide();
        m_pointList->setMultipleSelection(false);
        deviceTypes.clear();
        m_deviceTypeSelector->setEntries({});
        loadPoints();
        loadProjects();
        showPoints();
    }

    if (numberCompletedInt > 0) {
        m_numberCompletedGroup->show();
        m_offline->hide();
    }

    if (m_quickUpdate) {
        // The project refresh the shell asked for: a synchronisation behind the holding page,
        // ended by updated or updateFailed when the projects request ends.
        setQuickUpdate(false);
        m_quickRefreshRunning = true;
        sync_handler();
    }
}

// ---- areas ---------------------------------------------------------------------------------

void LogIn::showPointRows(const QList<PointDataPtr> &points, PointSource source)
{
    m_pointSource = source;
    m_shownPoints = points;
    QStringList labels;
    labels.reserve(points.size());
    for (const PointDataPtr &point : points)
        labels.append(point ? point->name() : loadingText);
    m_pointList->setLabels(labels);
}

void LogIn::loadPoints()
{
    pointsAc = WizardAreas::buildPoints(SQLiteFunctions::readPointStructure(m_databaseFileName),
                                        SQLiteFunctions::readPointTagStructure(m_databaseFileName),
                                        m_setupData->lockedPoints());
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

void LogIn::showPoints()
{
    setEnabled(true);
    m_orgTitle->setText(chooseAreaTitle);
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
        m_pointList->setEnabled(true);
        showPointRows(pointsAc, PointSource::All);
    }
}

PointDataPtr LogIn::chosenArea() const
{
    const int index = m_pointList->selectedIndex();
    return index >= 0 && index < m_shownPoints.size() ? m_shownPoints.at(index) : PointDataPtr();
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
    m_orgTitle->setText(chooseAreaTitle);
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
        QList<qint32> ids;
        QString lastName;
        for (int index : m_pointList->selectedIndices()) {
            const PointDataPtr point = m_shownPoints.value(index);
            if (!point)
                continue;
            ids.append(point->id());
            lastName = point->name();
        }
        m_setupData->setLockedPoints(ids);
        lastPointName = lastName;
        return;
    }
    if (lockedCount() == 1)
        return;
    const PointDataPtr area = chosenArea();
    if (!area)
        return;
    m_setupData->setServiceID(area->id());
    m_setupData->setCurrentServiceName(area->name());
    const QString fileName = m_databaseFileName;
    filteredProjectsAc = WizardProjects::projectsForArea(
        *area, SQLiteFunctions::readPointStructure(fileName), pointProjectsAc, projectsAc,
        [&fileName](qint32 tag) { return SQLiteFunctions::readProjectTagStructure(fileName, tag); });
    showProjectRows(filteredProjectsAc, ProjectSource::OfArea);
    m_next->show();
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
    QList<qint32> selected;
    for (int index : m_pointList->selectedIndices())
        if (const PointDataPtr point = m_shownPoints.value(index))
            selected.append(point->id());
    endFirstSignIn();
    m_setupData->setLockedPoints(selected);
    showPoints();
    m_back->hide();
    m_setupData->setLockedPoints(QList<qint32>());
    offerAreaChoiceIfNeeded();
    // Like locking, skipping needs the projects, which first sign-in does not download.
    sync_handler();
}

void LogIn::search_changeHandler()
{
    // A chosen entry that the filter keeps stays chosen.
    const QString text = m_search->text();
    if (m_pointListContainer->isExpanded()) {
        const QList<PointDataPtr> &source =
            m_pointSource == PointSource::Offered ? filteredPointsAc : pointsAc;
        QList<int> kept;
        const QList<PointDataPtr> selected = [this] {
            QList<PointDataPtr> list;
            for (int index : m_pointList->selectedIndices())
                list.append(m_shownPoints.value(index));
            return list;
        }();
        showPointRows(WizardLists::filterByName(source, text), m_pointSource);
        for (const PointDataPtr &point : selected)
            if (point && m_shownPoints.contains(point))
                kept.append(int(m_shownPoints.indexOf(point)));
        m_pointList->setSelectedIndices(kept);
    } else {
        const QList<ProjectPtr> &source =
            m_projectSource == ProjectSource::OfArea ? filteredProjectsAc : projectsAc;
        const ProjectPtr selected = chosenProject();
        showProjectRows(WizardLists::filterByName(source, text), m_projectSource);
        if (selected && m_shownProjects.contains(selected))
            m_projectList->setSelectedIndices({int(m_shownProjects.indexOf(selected))});
    }
}

// ---- projects ------------------------------------------------------------------------------

void LogIn::showProjectRows(const QList<ProjectPtr> &projects, ProjectSource source)
{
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
    return index >= 0 && index < m_shownProjects.size() ? m_shownProjects.at(index) : ProjectPtr();
}

void LogIn::loadProjects()
{
    pointProjectsAc =
        WizardProjects::buildLinks(SQLiteFunctions::readPointProjectStructure(m_databaseFileName));
    projectsAc =
        WizardProjects::withTags(SQLiteFunctions::readProjects(m_databaseFileName),
                                 SQLiteFunctions::readProjectTagStructure(m_databaseFileName));
    showProjectRows(projectsAc, ProjectSource::All);
    m_loadingalert->hide();
}

void LogIn::showProjects()
{
    const int locked = lockedCount();
    // A device that chose its area on the area list goes back there, like one with several
    // locked areas.
    if (locked > 1 || (locked == 0 && chosenArea())) {
        m_orgTitle->setText(chooseProjectTitle);
        m_back->show();
    } else {
        const PointDataPtr area = areaToFinishWith();
        const QString title = m_setupData->serviceName();
        m_orgTitle->setText(title.isEmpty() && area ? area->name() : title);
        m_intro->setText(chooseProjectIntro);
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

// ---- synchronisation and status ------------------------------------------------------------

void LogIn::sync_handler(const QString &event)
{
    Q_UNUSED(event)
    setEnabled(false);
    m_search->setText(QString());
    keyData = SQLiteFunctions::getKeys(m_databaseFileName).value_or(KeyData());
    const FormParameters parameters =
        ApiParameters::keyAndPoints(keyData.key, keyData.secret, m_setupData->lockedPoints());
    m_getProjects->databaseFileName = m_databaseFileName;
    m_getPoints->databaseFileName = m_databaseFileName;
    m_getProjects->send(parameters);
    m_getPoints->send(parameters);

    m_sendData->databaseFileName = m_databaseFileName;
    m_sendData->setSetupData(m_setupData);
    m_sendData->uploadFromSQLiteDB();
    lastUniqueDataSent = m_sendData->lastUniqueDataSent();

    m_loadingalert->show();
}

void LogIn::onlineState()
{
    m_online->hide();
    m_sync->show();
    m_statusPanel->show();
    m_offline->hide();
    m_back->hide();
    m_numberCompletedGroup->hide();
    if (numberCompletedInt > 0) {
        m_numberCompletedGroup->show();
        m_sync->show();
        m_offline->hide();
    }
}

void LogIn::offlineState()
{
    setEnabled(true);
    m_online->hide();
    m_sync->hide();
    m_chooseType->hide();
    m_statusPanel->show();
    m_offline->show();
    m_numberCompletedGroup->hide();
    if (numberCompletedInt > 0) {
        m_numberCompletedGroup->show();
        m_sync->show();
        m_offline->hide();
    }
}

void LogIn::pointsResult(const QString &body)
{
    // A body that is not a JSON object stored nothing: it counts as a failed download.
    if (!isJsonObject(body)) {
        pointsFault();
        return;
    }
    m_setupData->setLastUpdate(clock().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    onlineState();
    // The mode as the download found it: a first sign-in that loadPoints ends (one area only)
    // already shows its project step.
    const bool wasFirstSignIn = firstSignIn();
    loadPoints();
    if (!wasFirstSignIn)
        showPoints();
    else if (!firstSignIn())
        sync_handler(); // first sign-in brings no projects: fetch them for the one area
}

void LogIn::pointsFault()
{
    offlineState();
    loadPoints();
    showPoints();
}

void LogIn::projectsResult(const QString &body)
{
    if (!isJsonObject(body)) {
        projectsFault();
        return;
    }
    onlineState();
    loadProjects();
    if (m_quickRefreshRunning) {
        m_quickRefreshRunning = false;
        emit updated();
    }
}

void LogIn::projectsFault()
{
    offlineState();
    loadProjects();
    if (m_quickRefreshRunning) {
        m_quickRefreshRunning = false;
        emit updateFailed();
    }
}

void LogIn::uploadEnded()
{
    lastUniqueDataSent = m_sendData->lastUniqueDataSent();
    setNumberCompleted(SQLiteFunctions::getStoredRecords(m_databaseFileName));
    if (numberCompletedInt == 0) {
        m_online->hide();
        m_numberCompletedGroup->hide();
        // The offline indicator stays when it is the only way left to synchronise again.
        if (m_sync->isVisible())
            m_offline->hide();
    }
    setEnabled(true);
}

void LogIn::loadingalert_clickHandler()
{
    m_loadingalert->hide();
}

// ---- hidden reset and app update -----------------------------------------------------------

void LogIn::header_clickHandler()
{
    if (!isEnabled())
        return;
    ++tap;
    if (tap <= 4)
        return;
    tap = 0;
    if (android) {
        m_reset->show();
        m_cancelreset->show();
        m_appUpdate->show();
    }
    m_intro->setText(m_intro->text() + QStringLiteral("  ID: ") + QString::number(keyData.collector));
}

void LogIn::cancelreset_clickHandler()
{
    m_reset->hide();
    m_cancelreset->hide();
    m_appUpdate->hide();
}

void LogIn::reset_clickHandler()
{
    WizardReset::wipeDevice(m_databaseFileName, setupFileName, logoFileName);
    Platform::requestQuit();
}

void LogIn::appUpdate_clickHandler()
{
    m_updateView->show();
}

void LogIn::update_clickHandler()
{
    const QUrl address =
        Settings::endpoint(m_settings.downloadHost, QStringLiteral("/download/pollen.apk"));
    if (!Platform::openUrl(address))
        return; // nothing is shown; the button stays usable for another try
    m_updateHeader->setText(QStringLiteral("App downloading"));
    m_updateInfo->setText(QStringLiteral("A new window will appear shortly. Please select the app "
                                         "from the top of the list, then press install."));
    m_update->setText(QStringLiteral("Please wait..."));
    m_update->setEnabled(false);
    m_update->setOpacity(0.6);
}
