/*
 * Drives the device set-up page: it builds the controls, wires their signals to handlers, owns the
 * network clients and prepares the page for a first sign-in or a return visit. The constructor
 * leaves most optional controls hidden, and init() then decides which ones appear. The setup
 * record and the database file name should be set before init(), which reads the keys, creates the
 * tables and counts the stored responses with them. Requests started from here end in the result
 * and fault handlers connected in makeNetworkClients(). The setup record is shared with the
 * uploader, so replacing it must reach both.
 */
#include "LogIn.h"

#include "classes/CreateSQLiteTables.h"
#include "classes/ObjectToFile.h"
#include "classes/StorageDirectory.h"
#include "components/controls/Keyboard.h"
#include "components/UiLogging.h"
#include "platform/Platform.h"
#include "services/ApiParameters.h"
#include "services/FileDownload.h"
#include "services/GetPointsService.h"
#include "services/GetProjectsService.h"
#include "services/ResponseUploader.h"
#include "WizardTexts.h"

#include <QNetworkAccessManager>
#include <QUrl>

// The controls are created as children of this object, which ties their lifetime to it. m_status
// receives several of their pointers, so those members have to be declared before it in the class:
// initialisation follows the declaration order, and otherwise it would be given pointers that are
// not set yet.
LogIn::LogIn(QNetworkAccessManager *network, const Settings &settings, QObject *parent)
    : Control(QStringLiteral("login"), parent), m_network(network), m_settings(settings),
      m_setupData(SetupDataPtr::create()),
      m_header(new LabelControl(QStringLiteral("header"), this)),
      m_orgTitle(new LabelControl(QStringLiteral("orgTitle"), this)),
      m_intro(new LabelControl(QStringLiteral("intro"), this)),
      m_enterData(new GroupControl(QStringLiteral("enterData"), this)),
      m_search(new TextBoxControl(QStringLiteral("search"), this)),
      m_pointListContainer(new GroupControl(QStringLiteral("pointListContainer"), this)),
      m_pointList(new ListControl(QStringLiteral("pointList"), this)),
      m_areaHint(new LabelControl(QStringLiteral("areaHint"), this)),
      m_areasChosen(new LabelControl(QStringLiteral("areasChosen"), this)),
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
      m_updateBack(
          new ButtonControl(QStringLiteral("updateBack"), QStringLiteral("DefaultButton"), this)),
      m_resetConfirm(new GroupControl(QStringLiteral("resetConfirm"), this)),
      m_resetConfirmText(new LabelControl(QStringLiteral("resetConfirmText"), this)),
      m_eraseDevice(
          new ButtonControl(QStringLiteral("eraseDevice"), QStringLiteral("RedButton"), this)),
      m_keepDevice(
          new ButtonControl(QStringLiteral("keepDevice"), QStringLiteral("DefaultButton"), this)),
      m_status(m_statusPanel, m_sync, m_offline, m_online, m_numberCompletedGroup,
               m_numberCompleted)
{
    // Can run this early because m_setupData already exists; the uploader is given that record at
    // once.
    makeNetworkClients();

    m_header->setText(tr("Device set-up"));
    // tr() takes a C string, so the shared text constants are converted first. The pointer from
    // qUtf8Printable() lives only until the end of the full expression, so it must be used in
    // place and not stored. The translation is looked up at run time by this text.
    m_intro->setText(tr(qUtf8Printable(WizardTexts::opening)));
    m_areaHint->setText(tr(qUtf8Printable(WizardTexts::severalAreas)));
    m_show->setText(tr("Choose the area and the project to return to the survey."));
    m_search->setPrompt(tr("Search"));
    m_lock->setText(tr("Lock to selected areas"));
    m_skip->setText(tr("Skip"));
    m_back->setText(tr("Back"));
    m_next->setText(tr("Next"));
    m_sync->setText(tr("Synchronise"));
    m_online->setText(tr("Online"));
    m_amber->setSource(QStringLiteral("qrc:/Pollen/assets/icons/amber.svg"));
    m_loadingalert->setText(tr("Synchronising with the server. Please wait..."));
    m_reset->setText(tr("Reset device"));
    m_cancelreset->setText(tr("Cancel"));
    m_appUpdate->setText(tr("App update"));
    m_exit->setText(tr("Close app"));
    m_updateHeader->setText(tr("App update"));
    m_updateInfo->setText(tr("Download the latest version of the app, then install it."));
    m_update->setText(tr("Download"));
    m_closeUpdateScreen->setText(tr("Close app"));
    m_updateBack->setText(tr("Back"));
    m_eraseDevice->setText(tr("Erase and close"));
    m_keepDevice->setText(tr("Keep everything"));
    // Also passes the zero to m_status. The hiding loop follows, so the counter group starts
    // hidden whatever the status helper does with it.
    setNumberCompleted(0);

    // The element type is spelled out because the list mixes button, label and group pointers,
    // from which no common type would be deduced. The loop runs before the connections below, so
    // hiding m_reset here does not trigger its visibleChanged handler; that is why m_appUpdate and
    // m_resetConfirm are listed themselves.
    for (Control *hidden : std::initializer_list<Control *>{
             m_lock, m_skip, m_back, m_next, m_chooseType, m_statusPanel, m_sync, m_offline,
             m_online, m_numberCompletedGroup, m_loadingalert, m_reset, m_cancelreset, m_appUpdate,
             m_show, m_updateView, m_resetConfirm, m_areaHint, m_areasChosen})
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
    connect(m_projectList, &ListControl::selectionChanged, this, &LogIn::projectList_changeHandler);
    // Both signals need the same signature, since the braced list has a single element type.
    // Together with the expandedChanged connection below, they refresh the area choice whenever
    // the selection, the selection mode or the container's expansion changes.
    for (auto changed :
         {&ListControl::selectedIndicesChanged, &ListControl::multipleSelectionChanged})
        connect(m_pointList, changed, this, &LogIn::showAreaChoice);
    connect(m_pointListContainer, &GroupControl::expandedChanged, this, &LogIn::showAreaChoice);
    connect(m_deviceTypeSelector, &AltButtonBar::changed, this,
            &LogIn::deviceTypeSelector_changeHandler);
    // The lambda takes no parameters, so sync_handler() is called without arguments. The sync
    // button and the offline group start the same synchronisation.
    connect(m_sync, &ButtonControl::clicked, this, [this] { sync_handler(); });
    connect(m_offline, &GroupControl::clicked, this, [this] { sync_handler(); });
    connect(m_loadingalert, &LabelControl::clicked, this, &LogIn::loadingalert_clickHandler);
    connect(m_exit, &ButtonControl::clicked, this, &LogIn::closeSurvey);
    connect(m_appUpdate, &ButtonControl::clicked, this, &LogIn::appUpdate_clickHandler);
    // The app update button belongs to the reset controls, which the shell also hides.
    connect(m_reset, &Control::visibleChanged, this, [this] {
        // Works in one direction only: hiding the reset button takes the update button and the
        // confirmation with it, but showing it again brings neither back.
        if (!m_reset->isVisible()) {
            m_appUpdate->hide();
            m_resetConfirm->hide();
        }
    });
    connect(m_update, &ButtonControl::clicked, this, &LogIn::update_clickHandler);
    connect(m_closeUpdateScreen, &ButtonControl::clicked, this, &LogIn::closeSurvey);
    // Connected straight to the panel's own hide(), so going back only closes the update view and
    // runs no handler of this class.
    connect(m_updateBack, &ButtonControl::clicked, m_updateView, &Control::hide);
    connect(m_eraseDevice, &ButtonControl::clicked, this, &LogIn::eraseDevice_clickHandler);
    connect(m_keepDevice, &ButtonControl::clicked, this, &LogIn::keepDevice_clickHandler);
}

// The controls and network clients are children of this object and are deleted with it. The
// network access manager was passed in and is not deleted here, and the setup record lives on
// while another shared pointer holds it.
LogIn::~LogIn() = default;

// Builds the four network clients and may be called again to replace them. Deleting a null pointer
// does nothing, so the first call relies on the members starting out null. Connections vanish with
// the deleted senders, so each new set has to be wired again below.
void LogIn::makeNetworkClients()
{
    // Deleting a client cuts its requests loose: their answers are never handled.
    delete m_getPoints;
    delete m_getProjects;
    delete m_sendData;
    delete m_logoDownload;
    m_getPoints = new GetPointsService(m_network, m_settings, this);
    m_getProjects = new GetProjectsService(m_network, m_settings, this);
    m_sendData = new ResponseUploader(ResponseUploader::Form::Wizard, m_network, m_settings, this);
    // A new uploader does not know the record yet. setSetupData() repeats this step when the
    // record is exchanged later.
    m_sendData->setSetupData(m_setupData);
    m_logoDownload = new FileDownload(m_network, this);

    connect(m_getPoints, &HttpService::result, this, &LogIn::pointsResult);
    // The fault lambdas drop whatever the signal carries and call the handler with no arguments.
    connect(m_getPoints, &HttpService::fault, this, [this] { pointsFault(); });
    connect(m_getProjects, &HttpService::result, this, &LogIn::projectsResult);
    connect(m_getProjects, &HttpService::fault, this, [this] { projectsFault(); });
    connect(m_sendData, &ResponseUploader::loopFinished, this, &LogIn::uploadEnded);
    // Data that could not be sent ends in the same handler as a finished upload loop, so the page
    // leaves its synchronising state by one route.
    connect(m_sendData, &ResponseUploader::dataNotSent, this, [this] { uploadEnded(); });
    connect(m_logoDownload, &FileDownload::finished, this, [this](bool ok) {
        if (ok)
            m_setupData->setLogo(
                QUrl::fromLocalFile(StorageDirectory::filePath(logoFileName)).toString());
    });
}

// A null pointer is replaced by a fresh, empty record, so other methods can use m_setupData
// without a null check. The uploader holds its own reference and must be given the new record too;
// both it and the area display are up to date before setupDataChanged is emitted.
void LogIn::setSetupData(const SetupDataPtr &setupData)
{
    const SetupDataPtr record = setupData ? setupData : SetupDataPtr::create();
    if (record == m_setupData)
        return;
    m_setupData = record;
    m_sendData->setSetupData(m_setupData);
    showAreaChoice();
    emit setupDataChanged();
}

// Only stores the name. Opening the database, creating its tables and handing the name to the
// points client happen in init().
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

// The flag is a request that init() picks up once and clears. Setting it after init() has run has
// no effect until init() runs again.
void LogIn::setQuickUpdate(bool quickUpdate)
{
    if (quickUpdate == m_quickUpdate)
        return;
    m_quickUpdate = quickUpdate;
    emit quickUpdateChanged();
}

// Unlike the setters above, this one does not compare with the old count, so it signals even when
// the number is unchanged.
void LogIn::setNumberCompleted(int count)
{
    numberCompletedInt = count;
    m_status.setWaiting(count);
    emit numberCompletedIntChanged();
}

// An absent list and an empty one both count as 0; ids 4 and 9 give 2. Callers that must tell
// absent from empty have to read lockedPoints() itself.
int LogIn::lockedCount() const
{
    const auto locked = m_setupData->lockedPoints();
    return locked ? int(locked->size()) : 0;
}

// Takes back the list mode and the two buttons that belong to the first sign-in. The device type
// choice is not touched here.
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
    // If no keys can be read, a default KeyData is used, so the code below needs no separate case
    // for it.
    keyData = SQLiteFunctions::getKeys(m_databaseFileName).value_or(KeyData());

    // The placeholder stays until the areas are loaded; it is not an area.
    m_hiddenChoice.reset();
    // The null entry stands for the placeholder row, keeping m_shownPoints in step with the
    // labels. Code that looks up a row here must expect null.
    m_shownPoints.append(PointDataPtr());
    QStringList labels = m_pointList->labels();
    QList<int> notices = m_pointList->noticeRows();
    // The row index is taken before the label is appended: with three labels present, the
    // placeholder becomes row 3, counted from zero.
    notices.append(int(labels.size()));
    labels.append(tr(qUtf8Printable(loadingText)));
    m_pointList->setLabels(labels, notices);

    m_back->hide();
    m_numberCompletedGroup->hide();
    m_chooseType->hide();
    m_enterData->show();
    m_enterData->expand();
    m_search->setText(QString());
    // The tables have to exist before the stored responses are counted on the next line.
    CreateSQLiteTables::createTables(m_databaseFileName);
    setNumberCompleted(SQLiteFunctions::getStoredRecords(m_databaseFileName));

    // Asked once and kept, so the branch below and the call to m_status.started() agree even if
    // the steps in between change the state it depends on.
    const bool firstSignInMode = firstSignIn();
    if (firstSignInMode) {
        // An empty list rather than an absent one: the device has a lock list with nothing in it
        // yet.
        m_setupData->setLockedPoints(QList<qint32>());
        // Set before send(), so the client already has the file name when the answer arrives. That
        // answer comes later through pointsResult() or pointsFault(); until then the placeholder
        // row is shown.
        m_getPoints->databaseFileName = m_databaseFileName;
        m_getPoints->send(ApiParameters::keyAndPoints(keyData.key, keyData.secret, std::nullopt));
        m_orgTitle->setText(tr(qUtf8Printable(WizardTexts::firstSignIn)));
        m_intro->setText(tr(qUtf8Printable(WizardTexts::opening)));
        m_pointListContainer->expand();
        m_projectListContainer->collapse();
        // An earlier visit may have left the list disabled (a device locked to one area).
        m_pointList->setEnabled(true);
        // Several areas may be picked on a first sign-in. The change of mode can also trigger
        // showAreaChoice() through the connection made in the constructor.
        m_pointList->setMultipleSelection(true);
        m_lock->hide();
        m_skip->show();
        // The selector's index refers to this list, so both must hold the same entries in the same
        // order. Index 0 preselects Tablet.
        deviceTypes = {QStringLiteral("Tablet"), QStringLiteral("Kiosk")};
        m_deviceTypeSelector->setEntries(deviceTypes);
        m_deviceTypeSelector->setSelectedIndex(0);
        m_chooseType->show();
        startLogoDownload();
    } else {
        m_chooseType->hide();
        m_lock->hide();
        m_skip->hide();
        // Undoes the multiple selection that a first sign-in may have left on.
        m_pointList->setMultipleSelection(false);
        // The list and the selector are emptied together, so no index can point at an entry of the
        // other visit's list.
        deviceTypes.clear();
        m_deviceTypeSelector->setEntries({});
        // Areas and projects are both loaded before showPoints() fills the list.
        loadPoints();
        loadProjects();
        showPoints();
    }

    m_status.started(!firstSignInMode);

    if (m_quickUpdate) {
        // The project refresh the shell asked for: a synchronisation behind the holding page,
        // ended by updated or updateFailed when the projects request ends.
        setQuickUpdate(false);
        // Raised before the synchronisation starts, so a handler that runs during the call already
        // sees that this is a quick refresh.
        m_quickRefreshRunning = true;
        sync_handler();
    }
}
