#pragma once

#include "classes/SQLiteFunctions.h"
#include "classes/StorageNames.h"
#include "components/AltButtonBar.h"
#include "components/controls/ButtonControl.h"
#include "components/controls/Control.h"
#include "components/controls/GroupControl.h"
#include "components/controls/LabelControl.h"
#include "components/controls/ListControl.h"
#include "components/controls/TextBoxControl.h"
#include "services/Settings.h"
#include "valueObjects/KeyData.h"
#include "valueObjects/PointData.h"
#include "valueObjects/Project.h"
#include "valueObjects/SetupData.h"
#include "views/WizardProjects.h"
#include "views/WizardStatus.h"

#include <functional>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QNetworkAccessManager;
class GetPointsService;
class GetProjectsService;
class ResponseUploader;
class FileDownload;

// The set-up wizard: staff tie the device to its areas, choose the project and the device type;
// later the device synchronises here, uploads stored responses and can be reset.
//
// Two modes: first sign-in (loginStatus "first": the areas are downloaded and the device can be
// locked to some of them) and ordinary (works from the store). Two steps: the area step (area
// list expanded) and the project step (project list expanded).
class LogIn : public Control
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The set-up wizard is made by the shell")
    Q_PROPERTY(SetupData *setupData READ setupDataObject NOTIFY setupDataChanged FINAL)
    Q_PROPERTY(QString databaseFileName READ databaseFileName WRITE setDatabaseFileName NOTIFY
                   databaseFileNameChanged FINAL)
    Q_PROPERTY(
        QString loginStatus READ loginStatus WRITE setLoginStatus NOTIFY loginStatusChanged FINAL)
    Q_PROPERTY(
        bool quickUpdate READ quickUpdate WRITE setQuickUpdate NOTIFY quickUpdateChanged FINAL)
    Q_PROPERTY(
        int numberCompletedInt READ numberCompletedCount NOTIFY numberCompletedIntChanged FINAL)

    Q_PROPERTY(LabelControl *header READ header CONSTANT FINAL)
    Q_PROPERTY(LabelControl *orgTitle READ orgTitle CONSTANT FINAL)
    Q_PROPERTY(LabelControl *intro READ intro CONSTANT FINAL)
    Q_PROPERTY(GroupControl *enterData READ enterData CONSTANT FINAL)
    Q_PROPERTY(TextBoxControl *search READ search CONSTANT FINAL)
    Q_PROPERTY(GroupControl *pointListContainer READ pointListContainer CONSTANT FINAL)
    Q_PROPERTY(ListControl *pointList READ pointList CONSTANT FINAL)
    Q_PROPERTY(LabelControl *areaHint READ areaHint CONSTANT FINAL)
    Q_PROPERTY(LabelControl *areasChosen READ areasChosen CONSTANT FINAL)
    Q_PROPERTY(GroupControl *projectListContainer READ projectListContainer CONSTANT FINAL)
    Q_PROPERTY(ListControl *projectList READ projectList CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *lock READ lock CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *skip READ skip CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *back READ back CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *next READ next CONSTANT FINAL)
    Q_PROPERTY(GroupControl *chooseType READ chooseType CONSTANT FINAL)
    Q_PROPERTY(AltButtonBar *deviceTypeSelector READ deviceTypeSelector CONSTANT FINAL)
    Q_PROPERTY(GroupControl *statusPanel READ statusPanel CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *sync READ sync CONSTANT FINAL)
    Q_PROPERTY(GroupControl *offline READ offline CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *online READ online CONSTANT FINAL)
    Q_PROPERTY(LabelControl *amber READ amber CONSTANT FINAL)
    Q_PROPERTY(GroupControl *numberCompletedGroup READ numberCompletedGroup CONSTANT FINAL)
    Q_PROPERTY(LabelControl *numberCompleted READ numberCompleted CONSTANT FINAL)
    Q_PROPERTY(LabelControl *loadingalert READ loadingalert CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *reset READ reset CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *cancelreset READ cancelreset CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *appUpdate READ appUpdate CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *exit READ exit CONSTANT FINAL)
    Q_PROPERTY(LabelControl *show READ showLabel CONSTANT FINAL)
    Q_PROPERTY(GroupControl *updateView READ updateView CONSTANT FINAL)
    Q_PROPERTY(LabelControl *updateHeader READ updateHeader CONSTANT FINAL)
    Q_PROPERTY(LabelControl *updateInfo READ updateInfo CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *update READ updateButton CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *closeUpdateScreen READ closeUpdateScreen CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *updateBack READ updateBack CONSTANT FINAL)
    Q_PROPERTY(GroupControl *resetConfirm READ resetConfirm CONSTANT FINAL)
    Q_PROPERTY(LabelControl *resetConfirmText READ resetConfirmText CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *eraseDevice READ eraseDevice CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *keepDevice READ keepDevice CONSTANT FINAL)

public:
    static inline const QString setupFileName = StorageNames::setupFileName;
    static inline const QString logoFileName = QStringLiteral("logo");
    static inline const QString loadingText =
        QStringLiteral(QT_TRANSLATE_NOOP("LogIn", "Loading..."));

    // No I/O: the first store read or request happens in init() or sync_handler().
    LogIn(QNetworkAccessManager *network, const Settings &settings, QObject *parent = nullptr);
    ~LogIn() override;

    SetupDataPtr setupData() const { return m_setupData; }
    SetupData *setupDataObject() const { return m_setupData.data(); }
    // A null record is replaced by an empty one: the wizard always has a record to fill in.
    void setSetupData(const SetupDataPtr &setupData);
    QString databaseFileName() const { return m_databaseFileName; }
    void setDatabaseFileName(const QString &databaseFileName);
    QString loginStatus() const { return m_loginStatus; }
    void setLoginStatus(const QString &loginStatus);
    bool quickUpdate() const { return m_quickUpdate; }
    void setQuickUpdate(bool quickUpdate);
    int numberCompletedCount() const { return numberCompletedInt; }

    LabelControl *header() const { return m_header; }
    LabelControl *orgTitle() const { return m_orgTitle; }
    LabelControl *intro() const { return m_intro; }
    GroupControl *enterData() const { return m_enterData; }
    TextBoxControl *search() const { return m_search; }
    GroupControl *pointListContainer() const { return m_pointListContainer; }
    ListControl *pointList() const { return m_pointList; }
    // Beside the area list: that several areas may be chosen (while they may), and how many are
    // chosen, so that a chosen area scrolled or filtered out of sight is not taken for gone.
    LabelControl *areaHint() const { return m_areaHint; }
    LabelControl *areasChosen() const { return m_areasChosen; }
    GroupControl *projectListContainer() const { return m_projectListContainer; }
    ListControl *projectList() const { return m_projectList; }
    ButtonControl *lock() const { return m_lock; }
    ButtonControl *skip() const { return m_skip; }
    ButtonControl *back() const { return m_back; }
    ButtonControl *next() const { return m_next; }
    GroupControl *chooseType() const { return m_chooseType; }
    AltButtonBar *deviceTypeSelector() const { return m_deviceTypeSelector; }
    GroupControl *statusPanel() const { return m_statusPanel; }
    ButtonControl *sync() const { return m_sync; }
    GroupControl *offline() const { return m_offline; }
    ButtonControl *online() const { return m_online; }
    LabelControl *amber() const { return m_amber; }
    GroupControl *numberCompletedGroup() const { return m_numberCompletedGroup; }
    LabelControl *numberCompleted() const { return m_numberCompleted; }
    LabelControl *loadingalert() const { return m_loadingalert; }
    ButtonControl *reset() const { return m_reset; }
    ButtonControl *cancelreset() const { return m_cancelreset; }
    // Opens the app update screen; shown together with the reset controls.
    ButtonControl *appUpdate() const { return m_appUpdate; }
    ButtonControl *exit() const { return m_exit; }
    LabelControl *showLabel() const { return m_show; }
    GroupControl *updateView() const { return m_updateView; }
    LabelControl *updateHeader() const { return m_updateHeader; }
    LabelControl *updateInfo() const { return m_updateInfo; }
    ButtonControl *updateButton() const { return m_update; }
    ButtonControl *closeUpdateScreen() const { return m_closeUpdateScreen; }
    ButtonControl *updateBack() const { return m_updateBack; }
    // The reset's second, deliberate step: what will be erased, and the choice.
    GroupControl *resetConfirm() const { return m_resetConfirm; }
    LabelControl *resetConfirmText() const { return m_resetConfirmText; }
    ButtonControl *eraseDevice() const { return m_eraseDevice; }
    ButtonControl *keepDevice() const { return m_keepDevice; }

    GetPointsService *getPoints() const { return m_getPoints; }
    GetProjectsService *getProjects() const { return m_getProjects; }
    ResponseUploader *sendData() const { return m_sendData; }
    FileDownload *logoDownload() const { return m_logoDownload; }

    // Starts or restarts the wizard (the shell sets setupData, databaseFileName, loginStatus
    // and quickUpdate first).
    Q_INVOKABLE void init();
    // Starts a synchronisation: projects and points downloaded again, stored responses uploaded.
    // The argument is ignored.
    Q_INVOKABLE void sync_handler(const QString &event = {});
    // Quits the application after the platform's cancellable exit notice.
    Q_INVOKABLE void closeSurvey();

    // Wizard operations (public so that tests can drive single steps).
    void loadPoints();
    void showPoints();
    void loadProjects();
    void showProjects();

    // The area that finishing uses: the single offered area, else the single available area,
    // else the area chosen in the area list; null when none can be determined.
    PointDataPtr areaToFinishWith() const;

    // Data members.
    KeyData keyData;
    QList<PointDataPtr> pointsAc;
    QList<PointDataPtr> filteredPointsAc;
    QList<ProjectPtr> projectsAc;
    QList<ProjectPtr> filteredProjectsAc;
    QList<PointProjectLink> pointProjectsAc;
    QStringList deviceTypes;
    QString lastPointName;
    int numberCompletedInt = 0;
    int tap = 0;
    bool android = true;
    QString lastUniqueDataSent;

    // The present local time (for lastUpdate); tests replace it.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    // "/img/<name>.png" on the API host, the name percent-encoded as one path segment.
    static QUrl logoUrl(const QUrl &apiHost, const QString &logoName);

public slots:
    void header_clickHandler();
    void cancelreset_clickHandler();
    void reset_clickHandler();
    void lock_clickHandler();
    void skip_clickHandler();
    void next_clickHandler();
    void back_clickHandler();
    void search_changeHandler();
    void pointList_changeHandler();
    void projectList_changeHandler();
    void deviceTypeSelector_changeHandler();
    void loadingalert_clickHandler();
    void appUpdate_clickHandler();
    void update_clickHandler();
    void eraseDevice_clickHandler();
    void keepDevice_clickHandler();

signals:
    // The set-up record is complete; the shell reads setupData.
    void finish();
    // The quick project refresh succeeded / failed.
    void updated();
    void updateFailed();
    // The hidden reset has erased the device; the application quits next.
    void erased();
    void setupDataChanged();
    void databaseFileNameChanged();
    void loginStatusChanged();
    void quickUpdateChanged();
    void numberCompletedIntChanged();

private:
    enum class PointSource
    {
        All,
        Offered
    };
    enum class ProjectSource
    {
        All,
        OfArea
    };

    bool firstSignIn() const { return m_loginStatus == QLatin1String("first"); }
    void endFirstSignIn();
    int lockedCount() const;
    void showPointRows(const QList<PointDataPtr> &points, PointSource source);
    void showProjectRows(const QList<ProjectPtr> &projects, ProjectSource source);
    PointDataPtr chosenArea() const;
    void showAreaChoice();
    QSet<qint32> shownAreaIds() const;
    void showAreaStepHeading();
    ProjectPtr chosenProject() const;
    void showProjectsOfArea(const PointData &area);
    void offerAreaChoiceIfNeeded();
    void startLogoDownload();
    void setNumberCompleted(int count);
    void onlineState();
    void offlineState();
    void pointsResult(const QString &body);
    void pointsFault();
    void projectsResult(const QString &body);
    void projectsFault();
    void uploadEnded();
    void makeNetworkClients();

    QPointer<QNetworkAccessManager> m_network;
    Settings m_settings;
    SetupDataPtr m_setupData;
    QString m_databaseFileName = StorageNames::databaseFileName;
    QString m_loginStatus;
    bool m_quickUpdate = false;
    bool m_quickRefreshRunning = false;

    // The entries behind the rows of the two lists (null for the "Loading..." placeholder).
    QList<PointDataPtr> m_shownPoints;
    // The area chosen in the list (one at a time) while the search hides its row.
    PointDataPtr m_hiddenChoice;
    PointSource m_pointSource = PointSource::All;
    QList<ProjectPtr> m_shownProjects;
    // The project chosen while the search hides its row.
    ProjectPtr m_hiddenProject;
    ProjectSource m_projectSource = ProjectSource::All;

    LabelControl *m_header;
    LabelControl *m_orgTitle;
    LabelControl *m_intro;
    GroupControl *m_enterData;
    TextBoxControl *m_search;
    GroupControl *m_pointListContainer;
    ListControl *m_pointList;
    LabelControl *m_areaHint;
    LabelControl *m_areasChosen;
    GroupControl *m_projectListContainer;
    ListControl *m_projectList;
    ButtonControl *m_lock;
    ButtonControl *m_skip;
    ButtonControl *m_back;
    ButtonControl *m_next;
    GroupControl *m_chooseType;
    AltButtonBar *m_deviceTypeSelector;
    GroupControl *m_statusPanel;
    ButtonControl *m_sync;
    GroupControl *m_offline;
    ButtonControl *m_online;
    LabelControl *m_amber;
    GroupControl *m_numberCompletedGroup;
    LabelControl *m_numberCompleted;
    LabelControl *m_loadingalert;
    ButtonControl *m_reset;
    ButtonControl *m_cancelreset;
    ButtonControl *m_appUpdate;
    ButtonControl *m_exit;
    LabelControl *m_show;
    GroupControl *m_updateView;
    LabelControl *m_updateHeader;
    LabelControl *m_updateInfo;
    ButtonControl *m_update;
    ButtonControl *m_closeUpdateScreen;
    ButtonControl *m_updateBack;
    GroupControl *m_resetConfirm;
    LabelControl *m_resetConfirmText;
    ButtonControl *m_eraseDevice;
    ButtonControl *m_keepDevice;

    WizardStatus m_status;

    GetPointsService *m_getPoints = nullptr;
    GetProjectsService *m_getProjects = nullptr;
    ResponseUploader *m_sendData = nullptr;
    FileDownload *m_logoDownload = nullptr;
};
