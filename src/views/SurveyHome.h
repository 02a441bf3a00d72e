#pragma once

#include "classes/StorageNames.h"
#include "components/controls/ButtonControl.h"
#include "components/controls/Control.h"
#include "components/controls/GroupControl.h"
#include "components/controls/LabelControl.h"
#include "components/controls/ProgressBarControl.h"
#include "services/HttpService.h"
#include "services/Settings.h"
#include "valueObjects/DemographicData.h"
#include "valueObjects/PackageData.h"
#include "valueObjects/ProjectPackage.h"
#include "valueObjects/SetupData.h"

#include <functional>
#include <optional>
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

class KeepAwake;
class QNetworkAccessManager;
class QuestionWidget;
class ResponseUploader;
class UpdateProjectService;

// The survey screen's view states, by what each shows.
namespace SurveyHomeState {
inline const QString startPage = QStringLiteral("state1");
inline const QString questions = QStringLiteral("state2");
inline const QString sexQuestion = QStringLiteral("state3");
inline const QString ageQuestion = QStringLiteral("state4");
inline const QString ethnicityQuestion = QStringLiteral("state5");
inline const QString endPage = QStringLiteral("state6");
inline const QString screensaver = QStringLiteral("state7");
inline const QString unsupportedQuestion = QStringLiteral("state8");
inline const QString disabilityQuestion = QStringLiteral("state9");
} // namespace SurveyHomeState

// The screen the public uses: runs one response after another for the project named in the
// set-up record. Start page ("state1"), question frame ("state2"; the demographic pages
// "state3", "state4", "state5", "state9"), end page ("state6"), screensaver ("state7") and the
// unsupported-question notice ("state8"). Which page shows is decided here: each page is a
// GroupControl whose visibility follows currentState.
//
// The shell sets setupData and databaseFileName, puts the screen in "state1" and calls init().
// Each question is shown by the widget its type keyword names (SurveyHomeDispatch), made
// afresh for every showing and drawn by its view (currentWidget / currentWidgetView); Next
// captures its answer (SurveyHomeCapture). A finished response is sent at once through the
// survey upload form; a refused send is stored and retried every 10 minutes.
//
// Time and randomness come through `clock` and `randomSource`; tests replace them.
class SurveyHome : public Control
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The shell makes the survey screen")
    Q_PROPERTY(QString currentState READ currentState WRITE setCurrentState NOTIFY
                   currentStateChanged FINAL)
    // As "#RRGGBB", for the drawing.
    Q_PROPERTY(QString titleColour READ titleColourName NOTIFY titleColourChanged FINAL)
    Q_PROPERTY(
        int numberCompletedInt READ numberCompletedInt NOTIFY numberCompletedIntChanged FINAL)
    Q_PROPERTY(bool isAudit READ isAudit NOTIFY projectChanged FINAL)
    Q_PROPERTY(bool onlineStatusBool READ onlineStatusBool NOTIFY onlineStatusBoolChanged FINAL)
    Q_PROPERTY(QObject *currentWidget READ currentWidget NOTIFY currentWidgetChanged FINAL)
    Q_PROPERTY(QUrl currentWidgetView READ currentWidgetView NOTIFY currentWidgetChanged FINAL)
    // Start page.
    Q_PROPERTY(GroupControl *startPage READ startPage CONSTANT FINAL)
    Q_PROPERTY(
        GroupControl *surveyTitleBorderContainer READ surveyTitleBorderContainer CONSTANT FINAL)
    Q_PROPERTY(LabelControl *surveyTitle READ surveyTitle CONSTANT FINAL)
    Q_PROPERTY(LabelControl *welcomeText READ welcomeText CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *start READ start CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *exit READ exit CONSTANT FINAL)
    Q_PROPERTY(GroupControl *auditStatusPanel READ auditStatusPanel CONSTANT FINAL)
    Q_PROPERTY(LabelControl *numberCompleted READ numberCompleted CONSTANT FINAL)
    Q_PROPERTY(LabelControl *uploadStatus READ uploadStatus CONSTANT FINAL)
    // Question frame.
    Q_PROPERTY(GroupControl *questionFrame READ questionFrame CONSTANT FINAL)
    Q_PROPERTY(GroupControl *container READ container CONSTANT FINAL)
    Q_PROPERTY(ProgressBarControl *progress READ progress CONSTANT FINAL)
    Q_PROPERTY(GroupControl *timerWarning READ timerWarning CONSTANT FINAL)
    Q_PROPERTY(LabelControl *timerWarningText READ timerWarningText CONSTANT FINAL)
    // End page.
    Q_PROPERTY(GroupControl *endPage READ endPage CONSTANT FINAL)
    Q_PROPERTY(LabelControl *thanks READ thanks CONSTANT FINAL)
    Q_PROPERTY(LabelControl *thanksText READ thanksText CONSTANT FINAL)
    Q_PROPERTY(LabelControl *greenTick READ greenTick CONSTANT FINAL)
    Q_PROPERTY(LabelControl *amber READ amber CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *finish READ finish CONSTANT FINAL)
    // Screensaver and unsupported-question notice.
    Q_PROPERTY(GroupControl *screensaverPanel READ screensaverPanel CONSTANT FINAL)
    Q_PROPERTY(LabelControl *screenText READ screenText CONSTANT FINAL)
    // Where the screensaver's text is, in design units (1024 wide, 768 high); the view scales.
    Q_PROPERTY(qreal screenTextX READ screenTextX NOTIFY screenTextMoved FINAL)
    Q_PROPERTY(qreal screenTextY READ screenTextY NOTIFY screenTextMoved FINAL)
    // The text moves on every displayed frame while this is true (moveScreenText).
    Q_PROPERTY(bool screenTextMoving READ screenTextMoving NOTIFY screenTextMovingChanged FINAL)
    Q_PROPERTY(GroupControl *unsupportedNotice READ unsupportedNotice CONSTANT FINAL)
    Q_PROPERTY(LabelControl *unsupportedText READ unsupportedText CONSTANT FINAL)

public:
    static inline const QColor normalTitleColour = QColor(0x00, 0x91, 0xC9);
    static inline const QColor errorTitleColour = QColor(0xFF, 0x00, 0x00);
    static constexpr int inactivityMs = 30000;
    static constexpr int warningMs = 30000;
    static constexpr int screensaverMs = 120000;
    static constexpr int screensaverEndMs = 1000000;
    static constexpr int uploadRetryMs = 600000;
    // The update check is sent at most once in this time.
    static constexpr qint64 updateCheckIntervalMs = 5 * 60 * 1000;
    static inline const QString kioskDeviceType = QStringLiteral("Kiosk");
    // Screensaver geometry, in design units.
    static constexpr qreal screenTextStep = 5;
    static constexpr qreal screenTextWrapX = 1024;
    static constexpr qreal screenTextRestartX = -500;
    static constexpr int screenTextFirstHeights = 540;
    static constexpr int screenTextHeights = 500;

    // No I/O here: the network is used from init() on.
    SurveyHome(QNetworkAccessManager *network, const Settings &settings, QObject *parent = nullptr);
    ~SurveyHome() override;

    // Seams: the present local time, and a uniform 32-bit random number.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    std::function<quint32()> randomSource;
    // Makes the widget of a class; QuestionWidgets::create unless a test stands in.
    std::function<QuestionWidget *(const QString &widgetClass, QObject *parent)> widgetFactory;

    // "YYYY-MM-DD HH:NN:SS".
    static QString timeStamp(const QDateTime &time);
    // 36 characters: upper-case hex digits in groups of 8, 4, 4, 4 and 12 joined by "-".
    static QString uniqueId(const std::function<quint32()> &random);

    // Inputs from the shell.
    SetupDataPtr setupData() const { return m_setupData; }
    void setSetupData(const SetupDataPtr &setupData);
    QString databaseFileName() const { return m_databaseFileName; }
    void setDatabaseFileName(const QString &fileName);

    QString currentState() const { return m_currentState; }
    // Every change of page goes through here, and dismisses the on-screen keyboard (also when
    // the page stays the same kind, as from one question to the next).
    void setCurrentState(const QString &state);

    // Held from one init to the next.
    ProjectPackagePtr projectPackage() const { return m_projectPackage; }
    qint32 serviceID() const { return m_serviceID; }
    bool isAudit() const { return m_isAudit; }
    int numberCompletedInt() const { return m_numberCompletedInt; }
    QColor titleColour() const { return m_titleColour; }
    QString titleColourName() const { return m_titleColour.name(QColor::HexRgb).toUpper(); }
    qreal widthIncrease() const { return m_widthIncrease; }
    // The progress bar's width in percent of the frame.
    qreal progressPercent() const { return m_progressPercent; }

    // The response in progress.
    int i() const { return m_i; }
    const QList<AnswerSlot> &answers() const { return m_answers; }
    bool backSelected() const { return m_backSelected; }
    bool skipQuestion() const { return m_skipQuestion; }
    qint32 skipValue() const { return m_skipValue; }
    bool fftCompleted() const { return m_fftCompleted; }
    bool fftAllCompleted() const { return m_fftAllCompleted; }
    QString startDate() const { return m_startDate; }
    QString finishDate() const { return m_finishDate; }
    QString questionType() const { return m_questionType; }
    DemographicData demographicData() const { return m_demographicData; }
    std::optional<PackageData> packageData() const { return m_packageData; }
    const QList<qint32> &skipArray() const { return m_skipArray; }
    const QList<int> &questionNumberArray() const { return m_questionNumberArray; }
    int tapOut() const { return m_tapOut; }
    bool onlineStatusBool() const { return m_onlineStatusBool; }
    bool imagesDownloaded() const { return m_imagesDownloaded; }
    // The set-up record says "Kiosk" now (read at every use: the wizard may change it).
    bool isKiosk() const;
    // Keeps the screen awake on kiosks; tests point its buses elsewhere.
    KeepAwake *keepAwake() const { return m_keepAwake; }
    qreal screenTextX() const { return m_screenTextX; }
    qreal screenTextY() const { return m_screenTextY; }
    bool screenTextMoving() const { return m_screenTextMoving; }

    QObject *currentWidget() const;
    QUrl currentWidgetView() const { return m_widgetView; }
    ResponseUploader *sendData() const { return m_sendData; }
    UpdateProjectService *checkForUpdate() const { return m_checkForUpdate; }
    // The update check's request parameters, as last prepared (surveyID).
    FormParameters updateCheckParameters() const { return m_updateCheckParameters; }

    QTimer *timer() const { return m_timer; }
    QTimer *alertTimer() const { return m_alertTimer; }
    QTimer *screensaverTimer() const { return m_screensaverTimer; }
    QTimer *switchScreenSaverTimer() const { return m_switchScreenSaverTimer; }
    QTimer *uploadTimer() const { return m_uploadTimer; }

    GroupControl *startPage() const { return m_startPage; }
    GroupControl *surveyTitleBorderContainer() const { return m_surveyTitleBorderContainer; }
    LabelControl *surveyTitle() const { return m_surveyTitle; }
    LabelControl *welcomeText() const { return m_welcomeText; }
    ButtonControl *start() const { return m_start; }
    ButtonControl *exit() const { return m_exit; }
    GroupControl *auditStatusPanel() const { return m_auditStatusPanel; }
    LabelControl *numberCompleted() const { return m_numberCompleted; }
    LabelControl *uploadStatus() const { return m_uploadStatus; }
    GroupControl *questionFrame() const { return m_questionFrame; }
    GroupControl *container() const { return m_container; }
    ProgressBarControl *progress() const { return m_progress; }
    GroupControl *timerWarning() const { return m_timerWarning; }
    LabelControl *timerWarningText() const { return m_timerWarningText; }
    GroupControl *endPage() const { return m_endPage; }
    LabelControl *thanks() const { return m_thanks; }
    LabelControl *thanksText() const { return m_thanksText; }
    LabelControl *greenTick() const { return m_greenTick; }
    LabelControl *amber() const { return m_amber; }
    ButtonControl *finish() const { return m_finish; }
    GroupControl *screensaverPanel() const { return m_screensaverPanel; }
    LabelControl *screenText() const { return m_screenText; }
    GroupControl *unsupportedNotice() const { return m_unsupportedNotice; }
    LabelControl *unsupportedText() const { return m_unsupportedText; }

public slots:
    void init();
    // The start button.
    void beginSurvey();
    // The Next step; "go" ends the questions at once, capturing nothing.
    void nextPage(const QString &argument = QString());
    void backPage();
    void gotoEndOfSurvey();
    // The end page's finish button.
    void endSurvey();
    // A tap on the unsupported-question notice.
    void backToStart();
    // Back to the start page; with an error text the start page shows it as the project's.
    void gotoStart(const QString &errorText = QString());
    void loadQuestion();
    void saveAnswer();
    // Five taps on the title box reveal the exit button.
    void secretExit();
    void exit_clickHandler();

    // Hand-over of a finished response and the upload of stored ones.
    void sendOffData();
    void uploadFromSQLiteDB();
    void dataSent();
    void dataNotSent();
    void timerUpload();
    void checkForUpdateToProject();
    // Sends the prepared check unless one is out or the last left less than five minutes ago.
    void sendUpdateCheck();
    void updateProject();

    // Kiosk timers and the screensaver (their ticks do nothing unless the device is a kiosk).
    void alert();
    void onTimer();
    // A tap anywhere in the question frame, the warning included.
    void timerReset();
    void screensaver();
    void stopscreensaver();
    // One displayed frame of the screensaver: the text moves on.
    void moveScreenText();
    // The demographic pages, each a tap on the shown widget's next.
    void gotoAge();
    void gotoEthnicity();
    void gotoDisability();
    void gotoEnd();

    // Downloads the pictures of the picture questions, then those of their options, into the
    // storage directory as "<id>.png" (once per init).
    void getImages();
    void downloadFile(const QUrl &address, const QString &fileName);

    // Typing in a free-text widget's box counts as activity on a kiosk.
    void resetTheTimer();

signals:
    void gotoSettings();
    void updateSurvey();
    // A finished response was handed over for sending (after it was built).
    void responseHandedOver(const PackageData &package);
    void currentStateChanged();
    void titleColourChanged();
    void numberCompletedIntChanged();
    void projectChanged();
    void onlineStatusBoolChanged();
    void currentWidgetChanged();
    void screenTextMoved();
    void screenTextMovingChanged();

private:
    void showPageOf(const QString &state);
    void removeWidget();
    void placeWidget(QuestionWidget *widget, const QString &widgetClass);
    void showUnsupportedQuestion();
    void setProgressPercent(qreal percent);
    void setTitleColour(const QColor &colour);
    void setOnlineStatus(bool online);
    void setNumberCompletedInt(int count);
    void showProject();
    void buildPackage(bool withDemographics);
    void restoreConfiguredPoint();
    void enableWhenSettled();
    bool startDemographics();
    QuestionWidget *demographicWidget(const QString &widgetClass);
    void showDemographicWidget(QuestionWidget *widget, const QString &widgetClass);
    // Takes a demographic widget's answer and sets it back to "Did not answer".
    QString takeDemographicAnswer(QuestionWidget *widget);
    void kioskSetup();
    // Every arrival on the start page: any inactivity warning ends, the demographic pages wait
    // for the next respondent, and a project refresh held back during a response is asked for.
    void arrivedAtStartPage();
    // Raises updateSurvey for a changed project once the start page shows and the screen is
    // enabled again.
    void askForRefresh();
    int randomBelow(int bound) const;
    void setScreenTextMoving(bool moving);
    qreal stepPercent() const;
    QString now() const;

    QPointer<QNetworkAccessManager> m_network;
    Settings m_settings;
    SetupDataPtr m_setupData;
    QString m_databaseFileName = StorageNames::databaseFileName;
    QString m_currentState = SurveyHomeState::startPage;

    ProjectPackagePtr m_projectPackage;
    qint32 m_serviceID = 0;
    bool m_isAudit = false;
    int m_numberCompletedInt = 0;
    QColor m_titleColour = normalTitleColour;
    qreal m_widthIncrease = 0;
    qreal m_progressPercent = 0;

    int m_i = 0;
    QList<AnswerSlot> m_answers;
    bool m_backSelected = false;
    bool m_skipQuestion = false;
    qint32 m_skipValue = 0;
    bool m_fftCompleted = false;
    bool m_fftAllCompleted = false;
    QString m_startDate;
    QString m_finishDate;
    QString m_questionType;
    DemographicData m_demographicData;
    std::optional<PackageData> m_packageData;
    QList<qint32> m_skipArray;
    QList<int> m_questionNumberArray;
    int m_tapOut = 0;
    bool m_onlineStatusBool = false;
    bool m_imagesDownloaded = false;
    bool m_kioskAttached = false;
    qreal m_screenTextX = 0;
    qreal m_screenTextY = 0;
    bool m_screenTextMoving = false;
    std::optional<QDateTime> m_lastUpdateCheck;
    // A "y" of the update check arrived during a response: refreshed at the start page.
    bool m_refreshWanted = false;
    KeepAwake *m_keepAwake;

    QPointer<QuestionWidget> m_widget;
    QUrl m_widgetView;
    // The widget on show is a question's (made for this showing), not a demographic page's.
    bool m_widgetIsQuestion = false;
    // The demographic widgets, made the first time their page shows and kept.
    QHash<QString, QPointer<QuestionWidget>> m_demographicWidgets;

    ResponseUploader *m_sendData;
    UpdateProjectService *m_checkForUpdate;
    FormParameters m_updateCheckParameters;
    QTimer *m_timer;
    QTimer *m_alertTimer;
    QTimer *m_screensaverTimer;
    QTimer *m_switchScreenSaverTimer;
    QTimer *m_uploadTimer;

    GroupControl *m_startPage;
    GroupControl *m_surveyTitleBorderContainer;
    LabelControl *m_surveyTitle;
    LabelControl *m_welcomeText;
    ButtonControl *m_start;
    ButtonControl *m_exit;
    GroupControl *m_auditStatusPanel;
    LabelControl *m_numberCompleted;
    LabelControl *m_uploadStatus;
    GroupControl *m_questionFrame;
    GroupControl *m_container;
    ProgressBarControl *m_progress;
    GroupControl *m_timerWarning;
    LabelControl *m_timerWarningText;
    GroupControl *m_endPage;
    LabelControl *m_thanks;
    LabelControl *m_thanksText;
    LabelControl *m_greenTick;
    LabelControl *m_amber;
    ButtonControl *m_finish;
    GroupControl *m_screensaverPanel;
    LabelControl *m_screenText;
    GroupControl *m_unsupportedNotice;
    LabelControl *m_unsupportedText;
};
