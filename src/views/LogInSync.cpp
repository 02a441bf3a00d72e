#include "classes/StorageNames.h"
#include "LogIn.h"

#include "classes/StorageDirectory.h"
#include "components/controls/Keyboard.h"
#include "platform/Platform.h"
#include "services/ApiParameters.h"
#include "services/FileDownload.h"
#include "services/GetPointsService.h"
#include "services/GetProjectsService.h"
#include "services/ResponseUploader.h"
#include "WizardReset.h"

#include <QJsonDocument>

// The wizard's synchronisation (projects, points and the upload of stored responses), its
// status display, the hidden reset and the app update screen.

namespace {

bool isJsonObject(const QString &body)
{
    return QJsonDocument::fromJson(body.toUtf8()).isObject();
}

} // namespace

// ---- synchronisation and status ------------------------------------------------------------

void LogIn::sync_handler(const QString &event)
{
    Q_UNUSED(event)
    setEnabled(false);
    // The field that had the focus would bring the keyboard back over the notice.
    Keyboard::dismiss();
    if (!m_search->text().isEmpty()) {
        m_search->setText(QString());
        search_changeHandler(); // the list shown drops the filter now, not when the answers come
    }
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
    m_back->hide();
    m_status.downloadSucceeded();
}

void LogIn::offlineState()
{
    setEnabled(true);
    m_chooseType->hide();
    m_status.downloadFailed();
}

void LogIn::pointsResult(const QString &body)
{
    // A body that is not a JSON object stored nothing: it counts as a failed download.
    if (!isJsonObject(body)) {
        pointsFault();
        return;
    }
    m_setupData->setLastUpdate(clock().toString(StorageNames::timeStampFormat));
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
    m_status.uploadEnded(numberCompletedInt, m_sendData->refusedResponses());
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
    m_intro->setText(m_intro->text() + QStringLiteral("  ID: ") +
                     QString::number(keyData.collector));
}

void LogIn::cancelreset_clickHandler()
{
    m_reset->hide();
    m_cancelreset->hide();
    m_appUpdate->hide();
}

void LogIn::reset_clickHandler()
{
    // Erasing is not undone, so it takes a second tap on a notice that says what goes.
    const int stored = SQLiteFunctions::getStoredRecords(m_databaseFileName);
    const QString responses =
        stored == 1 ? tr("1 stored response") : tr("%1 stored responses").arg(stored);
    m_resetConfirmText->setText(tr("Erase everything on this device? The sign-in, the areas and "
                                   "projects, the device set-up and %1 not yet uploaded will be "
                                   "deleted. The app then closes.")
                                    .arg(responses));
    m_resetConfirm->show();
}

void LogIn::keepDevice_clickHandler()
{
    m_resetConfirm->hide();
}

void LogIn::eraseDevice_clickHandler()
{
    m_resetConfirm->hide();
    // Answers still on their way must not store anything after the wipe.
    makeNetworkClients();
    WizardReset::wipeDevice(m_databaseFileName, setupFileName, logoFileName);
    emit erased();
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
    if (!Platform::openUrl(address)) {
        // The button stays usable for another try.
        m_updateInfo->setText(tr("No web browser could be opened on this device. To update, "
                                 "download the app from %1")
                                  .arg(address.toString()));
        return;
    }
    m_updateHeader->setText(tr("App downloading"));
    m_updateInfo->setText(tr("A new window will appear shortly. Please select the app "
                             "from the top of the list, then press install."));
    m_update->setText(tr("Please wait..."));
    m_update->setEnabled(false);
    m_update->setOpacity(0.6);
}
