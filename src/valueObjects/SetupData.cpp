/*
 * Holds the behaviour behind the observable set-up record: construction, the setters, the QVariant
 * forms of the optional fields and the copy from one record to another. The setters share one
 * route, handing the member, the new value and a lambda that emits the matching signal to
 * assignField(). assign() goes through these same setters, so a bulk copy notifies listeners just
 * as single writes do. The three optional fields keep their absent state along the way, and it is
 * turned into an invalid QVariant only when read through the property getters.
 */
#include "SetupData.h"
#include "AssignField.h"

// Writes the members directly instead of calling the setters, so building a record emits no change
// signals. The last two initialisers are in the order of the member declarations, not of the
// parameters: lockedPoints comes before currentServiceName in the argument list, so positional
// callers must follow the parameter order.
SetupData::SetupData(qint32 userID,
                     qint32 collectorID,
                     QString appVersion,
                     qint32 organisationID,
                     QString organisationName,
                     qint32 divisionID,
                     qint32 serviceID,
                     qint32 locationID,
                     qint32 specialtyIDOne,
                     qint32 specialtyIDTwo,
                     QString serviceName,
                     QString deviceType,
                     qint32 surveyID,
                     QString surveyType,
                     QString surveyName,
                     QString surveyTitle,
                     QString surveyAppText,
                     QString finishTitle,
                     QString finishText,
                     QString surveyDemographics,
                     QString surveyPhp,
                     QString logo,
                     bool loggedIn,
                     std::optional<QString> lastUpdate,
                     std::optional<QList<qint32>> lockedPoints,
                     std::optional<QString> currentServiceName,
                     QObject *parent)
    : QObject(parent),
      m_userID(userID),
      m_collectorID(collectorID),
      m_appVersion(std::move(appVersion)),
      m_organisationID(organisationID),
      m_organisationName(std::move(organisationName)),
      m_divisionID(divisionID),
      m_serviceID(serviceID),
      m_locationID(locationID),
      m_specialtyIDOne(specialtyIDOne),
      m_specialtyIDTwo(specialtyIDTwo),
      m_serviceName(std::move(serviceName)),
      m_deviceType(std::move(deviceType)),
      m_surveyID(surveyID),
      m_surveyType(std::move(surveyType)),
      m_surveyName(std::move(surveyName)),
      m_surveyTitle(std::move(surveyTitle)),
      m_surveyAppText(std::move(surveyAppText)),
      m_finishTitle(std::move(finishTitle)),
      m_finishText(std::move(finishText)),
      m_surveyDemographics(std::move(surveyDemographics)),
      m_surveyPhp(std::move(surveyPhp)),
      m_logo(std::move(logo)),
      m_loggedIn(loggedIn),
      m_lastUpdate(std::move(lastUpdate)),
      m_currentServiceName(std::move(currentServiceName)),
      m_lockedPoints(std::move(lockedPoints))
{
}

// The pattern for all setters here: assignField() gets the member by name together with the lambda
// for its signal, so the two must belong together. A new field needs its own pair, plus a line in
// assign(), or copies between records would leave it behind.
void SetupData::setUserID(qint32 userID)
{
    assignField(m_userID, userID, [this] { emit userIDChanged(); });
}

void SetupData::setCollectorID(qint32 collectorID)
{
    assignField(m_collectorID, collectorID, [this] { emit collectorIDChanged(); });
}

void SetupData::setAppVersion(const QString &appVersion)
{
    assignField(m_appVersion, appVersion, [this] { emit appVersionChanged(); });
}

void SetupData::setOrganisationID(qint32 organisationID)
{
    assignField(m_organisationID, organisationID, [this] { emit organisationIDChanged(); });
}

void SetupData::setOrganisationName(const QString &organisationName)
{
    assignField(m_organisationName, organisationName, [this] { emit organisationNameChanged(); });
}

void SetupData::setDivisionID(qint32 divisionID)
{
    assignField(m_divisionID, divisionID, [this] { emit divisionIDChanged(); });
}

void SetupData::setServiceID(qint32 serviceID)
{
    assignField(m_serviceID, serviceID, [this] { emit serviceIDChanged(); });
}

void SetupData::setLocationID(qint32 locationID)
{
    assignField(m_locationID, locationID, [this] { emit locationIDChanged(); });
}

void SetupData::setSpecialtyIDOne(qint32 specialtyIDOne)
{
    assignField(m_specialtyIDOne, specialtyIDOne, [this] { emit specialtyIDOneChanged(); });
}

void SetupData::setSpecialtyIDTwo(qint32 specialtyIDTwo)
{
    assignField(m_specialtyIDTwo, specialtyIDTwo, [this] { emit specialtyIDTwoChanged(); });
}

void SetupData::setServiceName(const QString &serviceName)
{
    assignField(m_serviceName, serviceName, [this] { emit serviceNameChanged(); });
}

void SetupData::setDeviceType(const QString &deviceType)
{
    assignField(m_deviceType, deviceType, [this] { emit deviceTypeChanged(); });
}

void SetupData::setSurveyID(qint32 surveyID)
{
    assignField(m_surveyID, surveyID, [this] { emit surveyIDChanged(); });
}

void SetupData::setSurveyType(const QString &surveyType)
{
    assignField(m_surveyType, surveyType, [this] { emit surveyTypeChanged(); });
}

void SetupData::setSurveyName(const QString &surveyName)
{
    assignField(m_surveyName, surveyName, [this] { emit surveyNameChanged(); });
}

void SetupData::setSurveyTitle(const QString &surveyTitle)
{
    assignField(m_surveyTitle, surveyTitle, [this] { emit surveyTitleChanged(); });
}

void SetupData::setSurveyAppText(const QString &surveyAppText)
{
    assignField(m_surveyAppText, surveyAppText, [this] { emit surveyAppTextChanged(); });
}

void SetupData::setFinishTitle(const QString &finishTitle)
{
    assignField(m_finishTitle, finishTitle, [this] { emit finishTitleChanged(); });
}

void SetupData::setFinishText(const QString &finishText)
{
    assignField(m_finishText, finishText, [this] { emit finishTextChanged(); });
}

void SetupData::setSurveyDemographics(const QString &surveyDemographics)
{
    assignField(m_surveyDemographics, surveyDemographics, [this] { emit surveyDemographicsChanged(); });
}

void SetupData::setSurveyPhp(const QString &surveyPhp)
{
    assignField(m_surveyPhp, surveyPhp, [this] { emit surveyPhpChanged(); });
}

void SetupData::setLogo(const QString &logo)
{
    assignField(m_logo, logo, [this] { emit logoChanged(); });
}

void SetupData::setLoggedIn(bool loggedIn)
{
    assignField(m_loggedIn, loggedIn, [this] { emit loggedInChanged(); });
}

// Takes the optional itself, so a caller can pass std::nullopt to make the value absent again. An
// empty string is a different state: it leaves the field present.
void SetupData::setLastUpdate(const std::optional<QString> &lastUpdate)
{
    assignField(m_lastUpdate, lastUpdate, [this] { emit lastUpdateChanged(); });
}

void SetupData::setCurrentServiceName(const std::optional<QString> &currentServiceName)
{
    assignField(m_currentServiceName, currentServiceName, [this] { emit currentServiceNameChanged(); });
}

// An empty list and std::nullopt are both accepted and stay distinct: the first says that a list
// exists with no entries, the second that there is no list.
void SetupData::setLockedPoints(const std::optional<QList<qint32>> &lockedPoints)
{
    assignField(m_lockedPoints, lockedPoints, [this] { emit lockedPointsChanged(); });
}

// Tests whether the optional holds a value, not whether the text is empty. A present but empty
// string therefore comes back as a valid QVariant holding a string, and only an absent one as an
// invalid QVariant.
QVariant SetupData::lastUpdateValue() const
{
    return m_lastUpdate ? QVariant(*m_lastUpdate) : QVariant();
}

QVariant SetupData::currentServiceNameValue() const
{
    return m_currentServiceName ? QVariant(*m_currentServiceName) : QVariant();
}

// Builds a new QVariantList on each call, so changing the returned list does not touch the record.
QVariant SetupData::lockedPointsValue() const
{
    if (!m_lockedPoints)
        return QVariant();
    // The ids are wrapped one by one because a QVariantList is a list of QVariant, which QML can
    // read as an ordinary array. Ids 4 and 9 give a list of two numbers in that order; a present
    // list without ids gives an empty list, not an invalid QVariant.
    QVariantList ids;
    for (qint32 id : *m_lockedPoints)
        ids.append(id);
    return ids;
}

// QObject cannot be copied, so this is how one record takes over the values of another while
// keeping its own identity, parent and connections. The fields change one after another, not as a
// unit: a listener that reacts to an early signal such as userIDChanged can still read the
// previous surveyID. Code that needs a consistent record should wait until assign() has returned.
void SetupData::assign(const SetupData &other)
{
    setUserID(other.userID());
    setCollectorID(other.collectorID());
    setAppVersion(other.appVersion());
    setOrganisationID(other.organisationID());
    setOrganisationName(other.organisationName());
    setDivisionID(other.divisionID());
    setServiceID(other.serviceID());
    setLocationID(other.locationID());
    setSpecialtyIDOne(other.specialtyIDOne());
    setSpecialtyIDTwo(other.specialtyIDTwo());
    setServiceName(other.serviceName());
    setDeviceType(other.deviceType());
    setSurveyID(other.surveyID());
    setSurveyType(other.surveyType());
    setSurveyName(other.surveyName());
    setSurveyTitle(other.surveyTitle());
    setSurveyAppText(other.surveyAppText());
    setFinishTitle(other.finishTitle());
    setFinishText(other.finishText());
    setSurveyDemographics(other.surveyDemographics());
    setSurveyPhp(other.surveyPhp());
    setLogo(other.logo());
    setLoggedIn(other.loggedIn());
    // The optional fields are read through the typed getters, not the QVariant ones, so an absent
    // value in the other record also clears the value held here.
    setLastUpdate(other.lastUpdate());
    setCurrentServiceName(other.currentServiceName());
    setLockedPoints(other.lockedPoints());
}
