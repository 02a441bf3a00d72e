/*
 * Declares a QObject record whose values can be read and bound from QML and changed from C++
 * through setters paired with signals. Most properties are readable and writable from QML; the
 * three optional ones have no WRITE accessor, so QML can only read them, through getters that
 * return a QVariant. C++ code uses the std::optional getters and setters for those fields instead.
 * The record is passed around as a SetupDataPtr, so holders of the same pointer see each other's
 * changes. An object owned by such a pointer must not also have a QObject parent, since both would
 * delete it.
 */
#pragma once

#include <optional>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

// How this device is set up: account, point, project, device type and last synchronisation.
// Shared by reference between the shell, the wizard and the survey screen; every field
// announces its changes. lastUpdate, currentServiceName and lockedPoints can be absent, which
// is not the same as empty (QML sees an absent value as null).
class SetupData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint32 userID READ userID WRITE setUserID NOTIFY userIDChanged FINAL)
    Q_PROPERTY(
        qint32 collectorID READ collectorID WRITE setCollectorID NOTIFY collectorIDChanged FINAL)
    Q_PROPERTY(
        QString appVersion READ appVersion WRITE setAppVersion NOTIFY appVersionChanged FINAL)
    Q_PROPERTY(qint32 organisationID READ organisationID WRITE setOrganisationID NOTIFY
                   organisationIDChanged FINAL)
    Q_PROPERTY(QString organisationName READ organisationName WRITE setOrganisationName NOTIFY
                   organisationNameChanged FINAL)
    Q_PROPERTY(qint32 divisionID READ divisionID WRITE setDivisionID NOTIFY divisionIDChanged FINAL)
    Q_PROPERTY(qint32 serviceID READ serviceID WRITE setServiceID NOTIFY serviceIDChanged FINAL)
    Q_PROPERTY(qint32 locationID READ locationID WRITE setLocationID NOTIFY locationIDChanged FINAL)
    Q_PROPERTY(qint32 specialtyIDOne READ specialtyIDOne WRITE setSpecialtyIDOne NOTIFY
                   specialtyIDOneChanged FINAL)
    Q_PROPERTY(qint32 specialtyIDTwo READ specialtyIDTwo WRITE setSpecialtyIDTwo NOTIFY
                   specialtyIDTwoChanged FINAL)
    Q_PROPERTY(
        QString serviceName READ serviceName WRITE setServiceName NOTIFY serviceNameChanged FINAL)
    Q_PROPERTY(
        QString deviceType READ deviceType WRITE setDeviceType NOTIFY deviceTypeChanged FINAL)
    Q_PROPERTY(qint32 surveyID READ surveyID WRITE setSurveyID NOTIFY surveyIDChanged FINAL)
    Q_PROPERTY(
        QString surveyType READ surveyType WRITE setSurveyType NOTIFY surveyTypeChanged FINAL)
    Q_PROPERTY(
        QString surveyName READ surveyName WRITE setSurveyName NOTIFY surveyNameChanged FINAL)
    Q_PROPERTY(
        QString surveyTitle READ surveyTitle WRITE setSurveyTitle NOTIFY surveyTitleChanged FINAL)
    Q_PROPERTY(QString surveyAppText READ surveyAppText WRITE setSurveyAppText NOTIFY
                   surveyAppTextChanged FINAL)
    Q_PROPERTY(
        QString finishTitle READ finishTitle WRITE setFinishTitle NOTIFY finishTitleChanged FINAL)
    Q_PROPERTY(
        QString finishText READ finishText WRITE setFinishText NOTIFY finishTextChanged FINAL)
    Q_PROPERTY(QString surveyDemographics READ surveyDemographics WRITE setSurveyDemographics NOTIFY
                   surveyDemographicsChanged FINAL)
    Q_PROPERTY(QString surveyPhp READ surveyPhp WRITE setSurveyPhp NOTIFY surveyPhpChanged FINAL)
    Q_PROPERTY(QString logo READ logo WRITE setLogo NOTIFY logoChanged FINAL)
    Q_PROPERTY(bool loggedIn READ loggedIn WRITE setLoggedIn NOTIFY loggedInChanged FINAL)
    Q_PROPERTY(QVariant lastUpdate READ lastUpdateValue NOTIFY lastUpdateChanged FINAL)
    Q_PROPERTY(QVariant currentServiceName READ currentServiceNameValue NOTIFY
                   currentServiceNameChanged FINAL)
    Q_PROPERTY(QVariant lockedPoints READ lockedPointsValue NOTIFY lockedPointsChanged FINAL)

public:
    // All 26 fields in declared order, except that the last three come as lastUpdate,
    // lockedPoints, currentServiceName.
    explicit SetupData(qint32 userID = 0, qint32 collectorID = 0, QString appVersion = {},
                       qint32 organisationID = 0, QString organisationName = {},
                       qint32 divisionID = 0, qint32 serviceID = 0, qint32 locationID = 0,
                       qint32 specialtyIDOne = 0, qint32 specialtyIDTwo = 0,
                       QString serviceName = {}, QString deviceType = {}, qint32 surveyID = 0,
                       QString surveyType = {}, QString surveyName = {}, QString surveyTitle = {},
                       QString surveyAppText = {}, QString finishTitle = {},
                       QString finishText = {}, QString surveyDemographics = {},
                       QString surveyPhp = {}, QString logo = {}, bool loggedIn = false,
                       std::optional<QString> lastUpdate = std::nullopt,
                       std::optional<QList<qint32>> lockedPoints = std::nullopt,
                       std::optional<QString> currentServiceName = std::nullopt,
                       QObject *parent = nullptr);

    // The getters return values, not references, so a caller keeps what it read even if the record
    // changes afterwards. For QString this is cheap, because Qt shares the text until one side
    // modifies it. To follow later changes, connect to the signal and read again.
    qint32 userID() const { return m_userID; }
    qint32 collectorID() const { return m_collectorID; }
    QString appVersion() const { return m_appVersion; }
    qint32 organisationID() const { return m_organisationID; }
    QString organisationName() const { return m_organisationName; }
    qint32 divisionID() const { return m_divisionID; }
    qint32 serviceID() const { return m_serviceID; }
    qint32 locationID() const { return m_locationID; }
    qint32 specialtyIDOne() const { return m_specialtyIDOne; }
    qint32 specialtyIDTwo() const { return m_specialtyIDTwo; }
    QString serviceName() const { return m_serviceName; }
    QString deviceType() const { return m_deviceType; }
    qint32 surveyID() const { return m_surveyID; }
    QString surveyType() const { return m_surveyType; }
    QString surveyName() const { return m_surveyName; }
    QString surveyTitle() const { return m_surveyTitle; }
    QString surveyAppText() const { return m_surveyAppText; }
    QString finishTitle() const { return m_finishTitle; }
    QString finishText() const { return m_finishText; }
    QString surveyDemographics() const { return m_surveyDemographics; }
    QString surveyPhp() const { return m_surveyPhp; }
    QString logo() const { return m_logo; }
    bool loggedIn() const { return m_loggedIn; }
    // For C++ callers, who must check that a value is present before using it. Its counterpart for
    // QML is lastUpdateValue(), the READ accessor of the lastUpdate property.
    std::optional<QString> lastUpdate() const { return m_lastUpdate; }
    // Needed because the property is declared as a QVariant: the meta-object system has no
    // built-in way to show a std::optional to QML as either its content or nothing.
    QVariant lastUpdateValue() const;
    std::optional<QString> currentServiceName() const { return m_currentServiceName; }
    // The READ accessor of the currentServiceName property. Absent gives an invalid QVariant; a
    // present value gives the string, even when that string is empty.
    QVariant currentServiceNameValue() const;
    // Two checks are needed to learn whether any point is locked: first that the optional holds a
    // list, then that the list has entries.
    std::optional<QList<qint32>> lockedPoints() const { return m_lockedPoints; }
    // Gives QML a list of variants in place of QList<qint32>, in the same order. It is rebuilt on
    // every read, so a binding that uses it often should keep the result.
    QVariant lockedPointsValue() const;

    // Each setter is also the WRITE accessor of its property, so an assignment in QML and a call
    // in C++ take the same path. A write from QML replaces any binding on that property.
    void setUserID(qint32 userID);
    void setCollectorID(qint32 collectorID);
    void setAppVersion(const QString &appVersion);
    void setOrganisationID(qint32 organisationID);
    void setOrganisationName(const QString &organisationName);
    void setDivisionID(qint32 divisionID);
    void setServiceID(qint32 serviceID);
    void setLocationID(qint32 locationID);
    void setSpecialtyIDOne(qint32 specialtyIDOne);
    void setSpecialtyIDTwo(qint32 specialtyIDTwo);
    void setServiceName(const QString &serviceName);
    void setDeviceType(const QString &deviceType);
    void setSurveyID(qint32 surveyID);
    void setSurveyType(const QString &surveyType);
    void setSurveyName(const QString &surveyName);
    void setSurveyTitle(const QString &surveyTitle);
    void setSurveyAppText(const QString &surveyAppText);
    void setFinishTitle(const QString &finishTitle);
    void setFinishText(const QString &finishText);
    void setSurveyDemographics(const QString &surveyDemographics);
    void setSurveyPhp(const QString &surveyPhp);
    void setLogo(const QString &logo);
    void setLoggedIn(bool loggedIn);
    // This setter and the two after it are not named in their Q_PROPERTY lines, which is why only
    // C++ can change these fields. Passing std::nullopt makes the field absent.
    void setLastUpdate(const std::optional<QString> &lastUpdate);
    void setCurrentServiceName(const std::optional<QString> &currentServiceName);
    void setLockedPoints(const std::optional<QList<qint32>> &lockedPoints);

    // Copies every field of another record into this one (each change announced).
    void assign(const SetupData &other);

signals:
    // The signals carry no value, so a receiver reads the getter to learn the new state. Their
    // names must match the NOTIFY entries above, because moc ties each property to its signal by
    // name and QML bindings refresh through it.
    void userIDChanged();
    void collectorIDChanged();
    void appVersionChanged();
    void organisationIDChanged();
    void organisationNameChanged();
    void divisionIDChanged();
    void serviceIDChanged();
    void locationIDChanged();
    void specialtyIDOneChanged();
    void specialtyIDTwoChanged();
    void serviceNameChanged();
    void deviceTypeChanged();
    void surveyIDChanged();
    void surveyTypeChanged();
    void surveyNameChanged();
    void surveyTitleChanged();
    void surveyAppTextChanged();
    void finishTitleChanged();
    void finishTextChanged();
    void surveyDemographicsChanged();
    void surveyPhpChanged();
    void logoChanged();
    void loggedInChanged();
    void lastUpdateChanged();
    void currentServiceNameChanged();
    void lockedPointsChanged();

private:
    // The numbers and the flag have no initialiser here; they get their values from the
    // constructor, whose default arguments are 0 and false. Any further constructor would have to
    // set them too, or they would hold indeterminate values.
    qint32 m_userID;
    qint32 m_collectorID;
    QString m_appVersion;
    qint32 m_organisationID;
    QString m_organisationName;
    qint32 m_divisionID;
    qint32 m_serviceID;
    qint32 m_locationID;
    qint32 m_specialtyIDOne;
    qint32 m_specialtyIDTwo;
    QString m_serviceName;
    QString m_deviceType;
    qint32 m_surveyID;
    QString m_surveyType;
    QString m_surveyName;
    QString m_surveyTitle;
    QString m_surveyAppText;
    QString m_finishTitle;
    QString m_finishText;
    QString m_surveyDemographics;
    QString m_surveyPhp;
    QString m_logo;
    bool m_loggedIn;
    // Members are initialised in the order declared here, whatever order the constructor's list
    // uses. currentServiceName comes before lockedPoints in this block, but after it among the
    // constructor parameters.
    std::optional<QString> m_lastUpdate;
    std::optional<QString> m_currentServiceName;
    // Three states matter to readers: absent, present with no ids, and present with ids. Code that
    // only needs the number of ids may treat the first two alike, as LogIn::lockedCount() does.
    std::optional<QList<qint32>> m_lockedPoints;
};

using SetupDataPtr = QSharedPointer<SetupData>;
