#include "Pollen.h"
#include "classes/StorageNames.h"

#include "classes/CreateSQLiteTables.h"
#include "classes/ObjectToFile.h"
#include "components/controls/ButtonControl.h"
#include "components/controls/Keyboard.h"
#include "components/UiLogging.h"
#include "platform/Platform.h"
#include "services/FileDownload.h"
#include "services/ResponseUploader.h"
#include "views/LogIn.h"
#include "views/SignIn.h"
#include "views/SurveyHome.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodQueryEvent>
#include <QNetworkAccessManager>

namespace {

// The first of the named pictures that the module carries, as a URL; empty when none is there.
QString assetUrl(const QStringList &names)
{
    for (const QString &name : names) {
        const QString path = QStringLiteral(":/Pollen/assets/") + name;
        if (QFile::exists(path))
            return QStringLiteral("qrc") + path;
    }
    return {};
}

} // namespace

Pollen::Pollen(QNetworkAccessManager *network, const Settings &settings, QObject *parent)
    : QObject(parent), m_network(network), m_settings(settings), m_appVersion(currentVersion()),
      m_splashSource(assetUrl(
          {QStringLiteral("splashpage1280x1280.png"), QStringLiteral("splashpage1280x1280.svg")})),
      m_signin(new SignIn(network, settings, this)), m_login(new LogIn(network, settings, this)),
      m_holdingPage(new LabelControl(QStringLiteral("holdingPage"), this)),
      m_home(new SurveyHome(network, settings, this))
{
    m_holdingPage->setSource(
        assetUrl({QStringLiteral("updatepage.png"), QStringLiteral("updatepage.svg")}));

    // The window starts with the sign-in screen up and the wizard and holding page hidden.
    m_signin->setDatabaseFileName(m_databaseFileName);
    m_login->hide();
    m_holdingPage->hide();

    // Every dismissal closes the on-screen keyboard, whichever field had it open.
    connect(Keyboard::instance(), &Keyboard::dismissRequested, this, [] {
        if (qGuiApp)
            QGuiApplication::inputMethod()->hide();
    });

    connect(m_signin, &SignIn::signedin, this, &Pollen::signin_handler);
    connect(m_login, &LogIn::finish, this, &Pollen::finish);
    connect(m_login, &LogIn::updated, this, &Pollen::login_updatedHandler);
    connect(m_login, &LogIn::updateFailed, this, &Pollen::login_updateFailedHandler);
    // Nothing of the erased device may be stored again before the app has quit (the exit stores
    // what the uploaders keep in memory).
    connect(m_login, &LogIn::erased, this, [this] { m_home->sendData()->forgetKept(); });
    connect(m_home, &SurveyHome::gotoSettings, this, &Pollen::gotoSettings);
    connect(m_home, &SurveyHome::updateSurvey, this, &Pollen::updateSurvey);
}

Pollen::~Pollen() = default;

QString Pollen::currentVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral(POLLEN_VERSION) : version;
}

std::optional<qint64> Pollen::ageInMs(const std::optional<QString> &lastUpdate,
                                      const QDateTime &now)
{
    if (!lastUpdate)
        return std::nullopt;
    QDateTime then = QDateTime::fromString(*lastUpdate, StorageNames::timeStampFormat);
    if (!then.isValid())
        return std::nullopt;
    then.setTimeSpec(Qt::LocalTime);
    return then.msecsTo(now);
}

void Pollen::windowCreated()
{
    // The focus moves to a text field on the press and the field asks for the keyboard on the
    // release, so the panel is wanted as soon as the focus arrives.
    if (m_settings.keyboard && !m_keyboardPanelWanted && qGuiApp && !m_focusWatch)
        m_focusWatch = connect(qGuiApp, &QGuiApplication::focusObjectChanged, this,
                               &Pollen::focusObjectChanged);
    // May raise signedin, which is handled here and now, before init().
    m_signin->init();
}

void Pollen::init()
{
    CreateSQLiteTables::createTables(m_databaseFileName);
    const QString version = currentVersion();
    if (m_appVersion != version) {
        m_appVersion = version;
        emit appVersionChanged();
    }
    m_signin->setDatabaseFileName(m_databaseFileName);

    const SetupDataPtr record = ObjectToFile::readObjectFromFile(setupFileName);
    if (record && record->surveyID() != 0) {
        setCurrentState(QStringLiteral("state2"));
        // In memory only: the file keeps the version of the last finish or refresh.
        record->setAppVersion(m_appVersion);
        m_home->setSetupData(record);
        m_home->setDatabaseFileName(m_databaseFileName);
        m_home->init();
    } else if (record) {
        m_login->setSetupData(record);
        m_login->setDatabaseFileName(m_databaseFileName);
        m_login->init();
    }
    // Without a record the sign-in screen (or the wizard, after signedin) waits for the user.

    if (!m_started) {
        m_started = true;
        emit startedChanged();
    }
}

void Pollen::signin_handler()
{
    if (const SetupDataPtr record = ObjectToFile::readObjectFromFile(setupFileName))
        m_login->setSetupData(record);
    m_signin->hide();
    m_login->show();
    m_login->setDatabaseFileName(m_databaseFileName);
    m_login->setLoginStatus(m_signin->loginStatus());
    m_login->init();
    Keyboard::dismiss();
}

void Pollen::finish()
{
    setCurrentState(QStringLiteral("state2"));
    startHome(m_login->setupData());
}

SetupDataPtr Pollen::reopenWizard()
{
    const SetupDataPtr record = ObjectToFile::readObjectFromFile(setupFileName);
    if (!record)
        return {};
    setCurrentState(QStringLiteral("state1"));
    m_login->setSetupData(record);
    m_login->setDatabaseFileName(m_databaseFileName);
    return record;
}

void Pollen::gotoSettings()
{
    const SetupDataPtr record = reopenWizard();
    if (!record)
        return;
    m_login->showLabel()->show();
    m_login->back()->hide();
    m_login->next()->hide();
    m_login->reset()->hide();
    m_login->cancelreset()->hide();

    // A record that never synchronised (no time stamp, or one we cannot read) counts as older
    // than a day.
    const std::optional<qint64> age = ageInMs(record->lastUpdate(), clock());
    if (!age || *age > syncAgeLimitMs)
        m_login->sync_handler(QStringLiteral("go"));
    else
        m_login->init();
}

void Pollen::updateSurvey()
{
    if (!reopenWizard())
        return;
    m_login->hide();
    m_holdingPage->show();
    m_login->setQuickUpdate(true);
    m_login->init();
}

void Pollen::login_updatedHandler()
{
    m_holdingPage->hide();
    setCurrentState(QStringLiteral("state2"));
    m_login->show();
    startHome(m_login->setupData());
}

void Pollen::login_updateFailedHandler()
{
    m_holdingPage->hide();
    m_login->show();
    // From now on the wizard's exit quits. The wizard's own exit handler already runs the
    // quitting operation; a second listener here would announce the exit twice per tap.
}

void Pollen::exit_clickHandler()
{
    Platform::requestQuit();
}

void Pollen::focusObjectChanged(QObject *object)
{
    if (!object)
        return;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(object, &query);
    if (!query.value(Qt::ImEnabled).toBool())
        return;
    disconnect(m_focusWatch);
    m_focusWatch = {};
    m_keyboardPanelWanted = true;
    emit keyboardPanelWantedChanged();
    // The window has made its panel by now; the input method met this field before the panel
    // existed, so it looks at it again.
    QGuiApplication::inputMethod()->update(Qt::ImQueryAll);
}

void Pollen::prepareQuickExit()
{
    for (ResponseUploader *uploader : findChildren<ResponseUploader *>())
        uploader->settleBeforeTheEnd();
    for (FileDownload *download : findChildren<FileDownload *>())
        download->discard();
}

void Pollen::setCurrentState(const QString &state)
{
    if (m_currentState == state)
        return;
    m_currentState = state;
    Keyboard::dismiss();
    emit currentStateChanged();
}

void Pollen::startHome(const SetupDataPtr &record)
{
    if (!record)
        return;
    record->setAppVersion(m_appVersion);
    if (!ObjectToFile::writeObjectToFile(*record, setupFileName))
        qCWarning(lcUi) << "the device set-up could not be saved; it runs from memory";
    m_home->setSetupData(record);
    m_home->setDatabaseFileName(m_databaseFileName);
    m_home->setCurrentState(QStringLiteral("state1"));
    m_home->init();
}
