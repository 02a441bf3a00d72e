// The survey screen's hand-over of finished responses, the upload of stored ones, the
// project update check and the picture downloads.
#include "SurveyHome.h"

#include "classes/StorageDirectory.h"
#include "components/UiLogging.h"
#include "services/FileDownload.h"
#include "services/ResponseUploader.h"
#include "services/UpdateProjectService.h"
#include "skins/Skins.h"

void SurveyHome::restoreConfiguredPoint()
{
    if (m_setupData)
        m_setupData->setServiceID(m_serviceID);
}

void SurveyHome::sendOffData()
{
    if (!m_packageData)
        return;
    setEnabled(false);
    m_skipValue = 0;
    emit responseHandedOver(*m_packageData);
    m_sendData->sendOffData(*m_packageData);
    restoreConfiguredPoint();
    removeWidget();
    setProgressPercent(0);
}

void SurveyHome::uploadFromSQLiteDB()
{
    m_sendData->uploadFromSQLiteDB();
}

void SurveyHome::dataSent()
{
    // A response the store refused is still only in memory: the retries go on until it is stored.
    if (m_sendData->pendingStores() == 0)
        m_uploadTimer->stop();
    setOnlineStatus(true);
    // The uploader has deleted an accepted stored response; it continues its loop itself.
    if (m_currentState == SurveyHomeState::endPage && m_setupData &&
        m_setupData->surveyType() == u"audit")
        m_greenTick->show();
}

void SurveyHome::dataNotSent()
{
    setOnlineStatus(false);
    // Restart from zero: the first retry comes a full interval later.
    m_uploadTimer->start();
    enableWhenSettled();
    if (m_currentState == SurveyHomeState::endPage && m_setupData &&
        m_setupData->surveyType() == u"audit")
        m_amber->show();
}

void SurveyHome::enableWhenSettled()
{
    // A live send still out keeps the screen disabled until its own answer arrives.
    if (m_sendData->liveSendsInFlight() == 0)
        setEnabled(true);
}

void SurveyHome::timerUpload()
{
    uploadFromSQLiteDB();
}

void SurveyHome::setOnlineStatus(bool online)
{
    m_uploadStatus->setSource(
        Skins::instance()
            ->iconUrl(online ? QStringLiteral("online") : QStringLiteral("offline"))
            .toString());
    if (m_onlineStatusBool == online)
        return;
    m_onlineStatusBool = online;
    emit onlineStatusBoolChanged();
}

void SurveyHome::checkForUpdateToProject()
{
    connect(m_checkForUpdate, &HttpService::result, this, &SurveyHome::updateProject,
            Qt::UniqueConnection);
    m_updateCheckParameters = {
        {QStringLiteral("surveyID"), QString::number(m_setupData ? m_setupData->surveyID() : 0)}};
}

void SurveyHome::sendUpdateCheck()
{
    if (m_checkForUpdate->pendingRequests() > 0)
        return;
    const QDateTime sentAt = clock();
    if (m_lastUpdateCheck && m_lastUpdateCheck->msecsTo(sentAt) < updateCheckIntervalMs &&
        m_lastUpdateCheck->msecsTo(sentAt) >= 0)
        return;
    m_lastUpdateCheck = sentAt;
    m_checkForUpdate->send(m_updateCheckParameters);
}

void SurveyHome::updateProject()
{
    if (!m_checkForUpdate->update)
        return;
    m_refreshWanted = true;
    askForRefresh();
}

void SurveyHome::askForRefresh()
{
    // The project a respondent started with is the one they finish with. And the refresh's
    // synchronisation uploads what is stored, so it waits until a response handed over has
    // its answer (the screen is enabled again): that response is sent once, not twice.
    if (!m_refreshWanted || !isEnabled() ||
        (m_currentState != SurveyHomeState::startPage &&
         m_currentState != SurveyHomeState::screensaver))
        return;
    m_refreshWanted = false;
    emit updateSurvey();
}

void SurveyHome::getImages()
{
    if (m_imagesDownloaded)
        return;
    const auto pictureUrl = [this](qint32 id) {
        return Settings::endpoint(m_settings.secondHost,
                                  QStringLiteral("/images/app/%1.png").arg(id));
    };
    QList<qint32> noted;
    for (const Question &question : m_projectPackage->questionArray()) {
        if (question.type != u"picture")
            continue;
        downloadFile(pictureUrl(question.id), QStringLiteral("%1.png").arg(question.id));
        noted.append(question.id);
    }
    for (qint32 questionID : noted)
        for (const Answer &option : m_projectPackage->answersFor(questionID))
            downloadFile(pictureUrl(option.id), QStringLiteral("%1.png").arg(option.id));
    m_imagesDownloaded = true;
}

void SurveyHome::downloadFile(const QUrl &address, const QString &fileName)
{
    // Each download runs by itself and replaces the file only when it completes.
    if (!m_network)
        return;
    if (!FileDownload::downloadFile(m_network, address, StorageDirectory::filePath(fileName), this))
        qCWarning(lcUi) << "a picture download could not start:" << fileName;
}
