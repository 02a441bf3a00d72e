#pragma once

#include "classes/StorageNames.h"
#include "components/controls/LabelControl.h"
#include "services/Settings.h"
#include "valueObjects/SetupData.h"
#include "views/LogIn.h"
#include "views/SignIn.h"
#include "views/SurveyHome.h"

#include <functional>
#include <optional>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QNetworkAccessManager;

// The application shell: owns the three screens for the whole run and switches between the
// set-up state ("state1": sign-in, wizard, holding page) and the survey state ("state2").
// The screens never switch to each other; they raise events and the shell hands the set-up
// record on and initialises the screen that comes next.
//
// Order at start: windowCreated() when the window exists (the sign-in screen initialises and
// may raise signedin at once), then init() when the application is complete.
class Pollen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The shell is made by main()")
    Q_PROPERTY(QString currentState READ currentState NOTIFY currentStateChanged FINAL)
    Q_PROPERTY(QString databaseFileName READ databaseFileName CONSTANT FINAL)
    Q_PROPERTY(QString appVersion READ appVersion NOTIFY appVersionChanged FINAL)
    Q_PROPERTY(SignIn *signin READ signin CONSTANT FINAL)
    Q_PROPERTY(LogIn *login READ login CONSTANT FINAL)
    Q_PROPERTY(SurveyHome *home READ home CONSTANT FINAL)
    Q_PROPERTY(LabelControl *holdingPage READ holdingPage CONSTANT FINAL)
    Q_PROPERTY(QString splashSource READ splashSource CONSTANT FINAL)
    Q_PROPERTY(bool started READ isStarted NOTIFY startedChanged FINAL)
    Q_PROPERTY(bool windowed READ isWindowed CONSTANT FINAL)
    Q_PROPERTY(
        bool keyboardPanelWanted READ isKeyboardPanelWanted NOTIFY keyboardPanelWantedChanged FINAL)

public:
    static inline const QString setupFileName = StorageNames::setupFileName;
    // A synchronisation older than this (strictly) is redone when the settings are opened.
    static constexpr qint64 syncAgeLimitMs = 24LL * 60 * 60 * 1000;

    Pollen(QNetworkAccessManager *network, const Settings &settings, QObject *parent = nullptr);
    ~Pollen() override;

    QString currentState() const { return m_currentState; }
    QString databaseFileName() const { return m_databaseFileName; }
    QString appVersion() const { return m_appVersion; }
    SignIn *signin() const { return m_signin; }
    LogIn *login() const { return m_login; }
    SurveyHome *home() const { return m_home; }
    LabelControl *holdingPage() const { return m_holdingPage; }
    QString splashSource() const { return m_splashSource; }
    // init() has run: the splash picture goes.
    bool isStarted() const { return m_started; }
    bool isWindowed() const { return m_settings.windowed; }
    // A text field has taken the focus at least once and the on-screen keyboard is on: the
    // window makes its keyboard panel (it is never made before).
    bool isKeyboardPanelWanted() const { return m_keyboardPanelWanted; }

    // The present local time; tests replace it.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    // The version of this build: the application's version, else the one compiled in.
    static QString currentVersion();
    // Age in ms of a "YYYY-MM-DD HH:NN:SS" local time stamp at `now`; nothing when the text is
    // absent or not such a time stamp.
    static std::optional<qint64> ageInMs(const std::optional<QString> &lastUpdate,
                                         const QDateTime &now);

public slots:
    // The window and its first state exist: the sign-in screen initialises.
    void windowCreated();
    // Application complete.
    void init();
    void signin_handler();
    void finish();
    void gotoSettings();
    void updateSurvey();
    void login_updatedHandler();
    void login_updateFailedHandler();
    void exit_clickHandler();
    // Before the process ends without tearing the window and the screens down: the uploaders
    // delete what the server accepted and store what they still keep in memory (as their
    // destructors would), and downloads in progress are ended
    // without leaving a temporary file. Nothing else needs it: every database operation has
    // closed its connection and every file write is synced.
    void prepareQuickExit();

signals:
    void currentStateChanged();
    void appVersionChanged();
    void startedChanged();
    void keyboardPanelWantedChanged();

private:
    void setCurrentState(const QString &state);
    void startHome(const SetupDataPtr &record);
    // Reads "Setup.file" and, when it holds a record, returns to the set-up state with the
    // wizard given that record; nothing (and no change) without one.
    SetupDataPtr reopenWizard();
    void focusObjectChanged(QObject *object);

    QPointer<QNetworkAccessManager> m_network;
    Settings m_settings;
    QString m_currentState = QStringLiteral("state1");
    QString m_databaseFileName = StorageNames::databaseFileName;
    QString m_appVersion;
    QString m_splashSource;
    bool m_started = false;
    bool m_keyboardPanelWanted = false;
    QMetaObject::Connection m_focusWatch;
    SignIn *m_signin;
    LogIn *m_login;
    LabelControl *m_holdingPage;
    SurveyHome *m_home;
};
