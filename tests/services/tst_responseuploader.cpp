// The upload of responses in both forms, over HTTPS to the reference service: the exact bytes
// of each form, the loop over the stored responses, the live send and how results and faults
// are matched to the requests that caused them.

#include "classes/CreateSQLiteTables.h"
#include "classes/SQLiteFunctions.h"
#include "DevServerFixture.h"
#include "services/NetworkAccess.h"
#include "services/ResponseUploader.h"
#include "ServiceWait.h"
#include "StoreProbe.h"
#include "StoreTestCase.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

// Runs ResponseUploader against a local HTTPS server and a real SQLite store and compares three
// views after each step: the signals emitted, the records still stored and the uploads the server
// received. Responses go out in two ways, live through sendOffData() or from the store through
// uploadFromSQLiteDB(), which sends one record after another. The helpers build responses that
// differ only in their unique id, so an upload can be matched to its record and a fault rule can
// single one out. The later cases make the store or the server fail and check that no response is
// lost or sent twice.
const QString db = QStringLiteral("pollen.db");
const QString surveyPath = QStringLiteral("/api/v1/responses");
const QString wizardPath = QStringLiteral("/api/v1/appresponses");

// The numbers match the header constant below: 5 goes out as pointid and 101 as projectid. The
// collector and user of an upload come from the setup data instead, as
// collectorAndUserAreReadAtSendTime() shows.
PackageData package(const QString &uniqueID, QList<AnswerSlot> answers = {},
                    std::optional<DemographicData> demographics = std::nullopt,
                    const QString &start = QStringLiteral("2026-12-23 09:15:00"))
{
    return PackageData(uniqueID,
                       ResponseData(5, 101, 501, start, QStringLiteral("2026-12-23 09:17:30")),
                       std::move(answers), std::move(demographics));
}

// Pads the number with zeros to twelve decimal digits, so uuid(1) ends in 000000000001.
QString uuid(int n)
{
    return QStringLiteral("6F9619FF-8B86-D011-B42D-%1").arg(n, 12, 10, QLatin1Char('0'));
}

// The part both forms share, already encoded: a space is "+" and a colon %3A. It fits only
// package() with its default start and setup() with its default arguments.
const QByteArray header = "projectid=101&pointid=5&start=2026-12-23+09%3A15%3A00"
                          "&finish=2026-12-23+09%3A17%3A30&collectorid=501&userid=101";

SetupDataPtr setup(qint32 collector = 501, qint32 user = 101)
{
    SetupDataPtr data(new SetupData);
    data->setCollectorID(collector);
    data->setUserID(user);
    return data;
}

// Keeps the order in which the server received them, which is what the cases on the loop compare.
QStringList uuidsOf(const QList<ReceivedUpload> &uploads)
{
    QStringList ids;
    for (const ReceivedUpload &upload : uploads)
        ids << upload.value(QStringLiteral("uuid"));
    return ids;
}

} // namespace

// StoreTestCase provides the store and DevServerFixture the server. The server runs through all
// cases, and init() puts both back to a known state before each one.
class TestResponseUploader : public StoreTestCase
{
    Q_OBJECT

private:
    DevServerFixture m_server;
    // Shared by the uploaders that use the default time-out. Set in initTestCase(), once the
    // server is up.
    SecureNetworkAccessManager *m_manager = nullptr;

    // Returns an uploader ready to send, with its database and setup data set. The caller owns it
    // and can destroy it while a request is still out, which some cases do on purpose.
    std::unique_ptr<ResponseUploader> uploader(ResponseUploader::Form form, int timeoutMs = 30000)
    {
        // The time-out belongs to the manager, so any value but the default needs a manager of its
        // own.
        auto *manager = timeoutMs == 30000 ? m_manager : m_server.createManager(this, timeoutMs);
        auto upload =
            std::make_unique<ResponseUploader>(form, manager, m_server.settings(timeoutMs));
        upload->databaseFileName = db;
        upload->setSetupData(setup());
        return upload;
    }

    // The loop and the live sends are counted apart, so both must be at rest before the final
    // state can be checked. No single signal tells this.
    static bool idle(const ResponseUploader &upload)
    {
        return !upload.loopUploadInFlight() && upload.liveSendsInFlight() == 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        m_manager = m_server.createManager(this);
    }

    void init()
    {
        // This slot hides the one of the base class and Qt Test calls only this one, so the store
        // would not be prepared without the explicit call.
        StoreTestCase::init();
        m_server.server().clearUploads();
        m_server.server().clearCannedAnswers();
        m_server.clearFaults();
        m_server.server().clearRequests();
    }

    void formBytes_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QList<AnswerSlot>>("answers");
        // An absent value and default demographics are different inputs: the first leaves the
        // field out, the second sends four default answers.
        QTest::addColumn<std::optional<DemographicData>>("demographics");
        QTest::addColumn<QByteArray>("expected");

        const QList<AnswerSlot> none;
        // A multiple-choice list of two, after an empty slot (an information page).
        const QList<AnswerSlot> listOfTwo{
            std::monostate{}, QList<AnswerData>{AnswerData(1005, 5021, QString(""), QString("")),
                                                AnswerData(1005, 5023, QString(""), QString(""))}};
        // The first text needs two layers of escaping: the quote becomes \" in JSON and then
        // %5C%22 in the form. The second answer has null strings, which the survey form sends as
        // JSON null and not as "".
        const QList<AnswerSlot> typed{AnswerData(1010, 5040,
                                                 QStringLiteral("Tea & cake + \"more\""),
                                                 QStringLiteral("public")),
                                      AnswerData(1011, 5041, QString(), QString())};
        // One "#" inside a text and one inside a tag, followed by a second answer, so that a typed
        // "#" and a separating one both occur in the same value.
        const QList<AnswerSlot> withHash{
            AnswerData(1010, 5040, QStringLiteral("Room #12"), QStringLiteral("tag#1")),
            AnswerData(1011, 5041, QStringLiteral("ok"), QStringLiteral(""))};
        // Sent by the survey form only. The wizard rows below expect no uuid at all.
        const QByteArray uuidPart = "&uuid=6F9619FF-8B86-D011-B42D-000000000001";
        const QByteArray defaults =
            "&demographicData=Did+not+answer%2CDid+not+answer%2CDid+not+answer%2CDid+not+answer";

        // No answers still give a JSON array, "[]", encoded as %5B%5D.
        QTest::newRow("survey, no answers")
            << int(ResponseUploader::Form::Survey) << none << std::optional<DemographicData>()
            << "responses=%5B%5D&" + header + uuidPart;
        // Here the value is empty, but the field itself must still be sent.
        QTest::newRow("wizard, no answers")
            << int(ResponseUploader::Form::Wizard) << none << std::optional<DemographicData>()
            << "appanswers=&" + header;
        QTest::newRow("survey, list of two")
            << int(ResponseUploader::Form::Survey) << listOfTwo << std::optional<DemographicData>()
            << "responses=%5B%7B%22answer_id%22%3A5021%2C%22text%22%3A%22%22%2C%22status%22%3A"
               "%22%22%7D%2C%7B%22answer_id%22%3A5023%2C%22text%22%3A%22%22%2C%22status%22%3A"
               "%22%22%7D%5D&" +
                   header + uuidPart;
        // Each answer becomes four parts joined by commas, "1005,5021,,", with text and status
        // empty here. "#" stands between the answers as %23, and the empty slot in front leaves no
        // trace, not even a separator.
        QTest::newRow("wizard, list of two")
            << int(ResponseUploader::Form::Wizard) << listOfTwo << std::optional<DemographicData>()
            << "appanswers=1005%2C5021%2C%2C%231005%2C5023%2C%2C&" + header;
        // The demographics come last, after the uuid where there is one.
        QTest::newRow("survey, default demographics")
            << int(ResponseUploader::Form::Survey) << none
            << std::optional<DemographicData>(DemographicData())
            << "responses=%5B%5D&" + header + uuidPart + defaults;
        QTest::newRow("wizard, default demographics")
            << int(ResponseUploader::Form::Wizard) << none
            << std::optional<DemographicData>(DemographicData())
            << "appanswers=&" + header + defaults;
        QTest::newRow("survey, typed text and null text")
            << int(ResponseUploader::Form::Survey) << typed << std::optional<DemographicData>()
            << "responses=%5B%7B%22answer_id%22%3A5040%2C%22text%22%3A%22Tea+%26+cake+%2B+"
               "%5C%22more%5C%22%22%2C%22status%22%3A%22public%22%7D%2C%7B%22answer_id%22%3A5041"
               "%2C%22text%22%3Anull%2C%22status%22%3Anull%7D%5D&" +
                   header + uuidPart;
        // "#" separates the wizard form's answers, so one typed inside an answer is dropped
        // there; the survey form sends the answer as it was recorded.
        QTest::newRow("wizard, # in a text and a tag")
            << int(ResponseUploader::Form::Wizard) << withHash << std::optional<DemographicData>()
            << "appanswers=1010%2C5040%2CRoom+12%2Ctag1%231011%2C5041%2Cok%2C&" + header;
        // The same answers as in the row above. JSON has its own delimiters, so the "#" stays and
        // is merely encoded as %23.
        QTest::newRow("survey, # in a text and a tag")
            << int(ResponseUploader::Form::Survey) << withHash << std::optional<DemographicData>()
            << "responses=%5B%7B%22answer_id%22%3A5040%2C%22text%22%3A%22Room+%2312%22%2C%22"
               "status%22%3A%22tag%231%22%7D%2C%7B%22answer_id%22%3A5041%2C%22text%22%3A%22ok%22"
               "%2C%22status%22%3A%22%22%7D%5D&" +
                   header + uuidPart;
    }

    void formBytes()
    {
        QFETCH(int, form);
        QFETCH(QList<AnswerSlot>, answers);
        QFETCH(std::optional<DemographicData>, demographics);
        QFETCH(QByteArray, expected);
        const PackageData response = package(uuid(1), answers, demographics);
        const auto kind = ResponseUploader::Form(form);

        // The encoding is checked by itself first, so a mistake in the bytes shows up here and not
        // as a puzzling upload.
        QCOMPARE(HttpService::encodeForm(ResponseUploader::formFor(kind, response, 501, 101)),
                 expected);

        // And exactly these bytes reach the server, as a form POST.
        auto upload = uploader(kind);
        QSignalSpy accepted(upload.get(), &ResponseUploader::liveSendAccepted);
        upload->sendOffData(response);
        QVERIFY(accepted.wait());
        const auto uploads = m_server.uploads();
        QCOMPARE(uploads.size(), 1);
        // The raw body is compared, not the decoded fields, so the order of the fields counts too.
        QCOMPARE(uploads.first().body, expected);
        QCOMPARE(uploads.first().path,
                 kind == ResponseUploader::Form::Survey ? surveyPath : wizardPath);
    }

    void responsesJsonOfTheSimplestAnswer()
    {
        QCOMPARE(ResponseUploader::responsesJson({AnswerData(12, 40, QString(""), QString(""))}),
                 QByteArray(R"([{"answer_id":40,"text":"","status":""}])"));
        QCOMPARE(ResponseUploader::responsesJson({}), QByteArray("[]"));
        // Question, answer, text and status, the last two empty: hence the two commas at the end.
        QCOMPARE(ResponseUploader::appAnswers({AnswerData(12, 40, QString(""), QString(""))}),
                 QStringLiteral("12,40,,"));
        QCOMPARE(ResponseUploader::appAnswers({}), QString());
    }

    void noDemographicsRightAfterAResponseWithThem()
    {
        auto upload = uploader(ResponseUploader::Form::Survey);
        QSignalSpy accepted(upload.get(), &ResponseUploader::liveSendAccepted);
        // Only the first of the four values is given. The others keep their default, as the
        // comparison below shows.
        upload->sendOffData(package(uuid(1), {}, DemographicData(QStringLiteral("Female"))));
        QVERIFY(accepted.wait());
        upload->sendOffData(package(uuid(2)));
        QVERIFY(accepted.wait());
        const auto uploads = m_server.uploads();
        QCOMPARE(uploads.size(), 2);
        QCOMPARE(uploads.at(0).value(QStringLiteral("demographicData")),
                 QStringLiteral("Female,Did not answer,Did not answer,Did not answer"));
        // The field must be missing, not empty. A value kept from the first send would attach one
        // person's details to another response.
        QVERIFY(!uploads.at(1).has(QStringLiteral("demographicData")));
    }

    void collectorAndUserAreReadAtSendTime()
    {
        auto upload = uploader(ResponseUploader::Form::Wizard);
        // Different from the values set two lines on, so a copy taken in setSetupData() would send
        // 1 and 2.
        SetupDataPtr record = setup(1, 2);
        upload->setSetupData(record);
        // Changed through the shared pointer after the uploader got it. The upload has to show 777
        // and 888.
        record->setCollectorID(777);
        record->setUserID(888);
        QSignalSpy accepted(upload.get(), &ResponseUploader::liveSendAccepted);
        upload->sendOffData(package(uuid(1)));
        QVERIFY(accepted.wait());
        QCOMPARE(m_server.uploads().first().value(QStringLiteral("collectorid")),
                 QStringLiteral("777"));
        QCOMPARE(m_server.uploads().first().value(QStringLiteral("userid")), QStringLiteral("888"));
    }

    void loopUploadsThreeOldestFirst_data()
    {
        QTest::addColumn<int>("form");
        QTest::newRow("survey") << int(ResponseUploader::Form::Survey);
        QTest::newRow("wizard") << int(ResponseUploader::Form::Wizard);
    }

    void loopUploadsThreeOldestFirst()
    {
        QFETCH(int, form);
        // Each record gets its own answer id, 5001 to 5003, which tells them apart in the form
        // that sends no uuid.
        for (int n = 1; n <= 3; ++n)
            SQLiteFunctions::saveToDB(package(uuid(n), {AnswerData(1002, 5000 + n, "", "")}), db);
        auto upload = uploader(ResponseUploader::Form(form));
        QSignalSpy sent(upload.get(), &ResponseUploader::dataSent);
        QSignalSpy finished(upload.get(), &ResponseUploader::loopFinished);
        QSignalSpy faults(upload.get(), &ResponseUploader::dataNotSent);
        upload->uploadFromSQLiteDB();
        QVERIFY(finished.wait());
        // One dataSent for each record but a single loopFinished at the end.
        QCOMPARE(sent.size(), 3);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(faults.size(), 0);
        QCOMPARE(SQLiteFunctions::getStoredRecords(db), 0);
        const auto uploads = m_server.uploads();
        QCOMPARE(uploads.size(), 3);
        QStringList answers;
        for (const ReceivedUpload &received : uploads)
            answers << received.value(form == int(ResponseUploader::Form::Survey)
                                          ? QStringLiteral("responses")
                                          : QStringLiteral("appanswers"));
        // The survey form shows the order through its uuids. The wizard form has none, so its
        // answers have to serve instead.
        if (form == int(ResponseUploader::Form::Survey)) {
            QCOMPARE(uuidsOf(uploads), (QStringList{uuid(1), uuid(2), uuid(3)}));
            QCOMPARE(answers.first(),
                     QStringLiteral(R"([{"answer_id":5001,"text":"","status":""}])"));
        } else {
            QCOMPARE(answers, (QStringList{"1002,5001,,", "1002,5002,,", "1002,5003,,"}));
        }
        // The last record in the order of storing is also the last one sent.
        QCOMPARE(upload->lastUniqueDataSent(), uuid(3));
    }

    void faultOnTheSecondThenRestart()
    {
        for (int n = 1; n <= 3; ++n)
            SQLiteFunctions::saveToDB(package(uuid(n)), db);
        FaultRule second;
        second.path = surveyPath;
        second.status = 503;
        second.count = 1;
        // The rule looks at the uuid field, so only the second response is hit, and only once. The
        // restart finds the server willing.
        second.parameterName = QStringLiteral("uuid");
        second.parameterValue = uuid(2);
        m_server.addFault(second);

        auto upload = uploader(ResponseUploader::Form::Survey);
        QSignalSpy faults(upload.get(), &ResponseUploader::dataNotSent);
        QSignalSpy finished(upload.get(), &ResponseUploader::loopFinished);
        upload->uploadFromSQLiteDB();
        QVERIFY(faults.wait());
        QCOMPARE(faults.first().first().toInt(), 503);
        // A 503 stops the loop where it is, and loopFinished stays out. Only the fault is
        // signalled.
        QCOMPARE(finished.size(), 0);
        // The first was accepted and deleted, the second failed and the third was never tried.
        QCOMPARE(SQLiteFunctions::getStoredRecords(db), 2);
        QCOMPARE(uuidsOf(m_server.uploads()), QStringList{uuid(1)});
        // The failed record keeps its place at the front, so the restart begins with it.
        QCOMPARE(SQLiteFunctions::uploadFromTable(db)->uniqueID, uuid(2));

        upload->uploadFromSQLiteDB();
        QVERIFY(finished.wait());
        QCOMPARE(SQLiteFunctions::getStoredRecords(db), 0);
        // The first must not appear again: it was deleted as soon as its own upload was accepted.
        QCOMPARE(uuidsOf(m_server.uploads()), (QStringList{uuid(1), uuid(2), uuid(3)}));
        for (const ReceivedUpload &received : m_server.uploads())
            QVERIFY(!received.duplicate);
    }

    void liveSendAcceptedWhileAStoredUploadFails()
    {
        SQLiteFunctions::saveToDB(package(uuid(1)), db);
        FaultRule storedFails;
        storedFails.path = surveyPath;
        storedFails.status = 500;
        // Ties the failure to the stored response. The live one goes to the same path and must get
        // through.
        storedFails.parameterName = QStringLiteral("uuid");
        storedFails.parameterValue = uuid(1);
        m_server.addFault(storedFails);

        auto upload = uploader(ResponseUploader::Form::Survey);
        QSignalSpy liveAccepted(upload.get(), &ResponseUploader::liveSendAccepted);
        QSignalSpy liveRefused(upload.get(), &ResponseUploader::liveSendRefused);
        QSignalSpy faults(upload.get(), &ResponseUploader::dataNotSent);
        // Both requests are out at the same time, so their results can arrive in either order.
        // Each has to be matched to the request it belongs to.
        upload->sendOffData(package(uuid(2)));
        upload->uploadFromSQLiteDB();
        // All three conditions are needed: each signal covers one request, and idle() makes sure
        // that nothing else is still on its way.
        QVERIFY(waitUntil(
            [&] { return liveAccepted.size() == 1 && !faults.isEmpty() && idle(*upload); }));
        QCOMPARE(liveRefused.size(), 0);
        // The accepted live response has left the store. The one that failed remains.
        QCOMPARE(SQLiteFunctions::getStoredRecords(db), 1);
        QCOMPARE(SQLiteFunctions::uploadFromTable(db)->uniqueID, uuid(1));
        QCOMPARE(uuidsOf(m_server.uploads()), QStringList{uuid(2)});
    }

    void liveSendRefusedIsStoredOnce()
    {
        // One refusal for the live send, one for the loop, and one to spare.
        m_server.failNext(surveyPath, 503, 3);
        auto upload = uploader(ResponseUploader::Form::Survey);
        QSignalSpy refused(upload.get(), &ResponseUploader::liveSendRefused);
        QSignalSpy faults(upload.get(), &ResponseUploader::dataNotSent);
        // Stays at -1 if the signal never comes.
        int storedWhenFaultSeen = -1;
        // The lambda runs while the signal is being emitted, so it sees the store as any receiver
        // would. The response has to be in it by then.
        connect(upload.get(), &ResponseUploader::dataNotSent, this,
                [&] { storedWhenFaultSeen = SQLiteFunctions::getStoredRecords(db); });
        const PackageData response =
            package(uuid(7), {AnswerData(1002, 5003, "", "")}, DemographicData());
        upload->sendOffData(response);
        QVERIFY(refused.wait());
        QCOMPARE(refused.first().at(0).toString(), uuid(7));
        QCOMPARE(refused.first().at(1).toInt(), 503);
        QCOMPARE(storedWhenFaultSeen, 1);
        // The loop failing on it again does not store it a second time.
        upload->uploadFromSQLiteDB();
        QVERIFY(faults.wait());
        QCOMPARE(SQLiteFunctions::getStoredRecords(db), 1);
        const auto stored = SQLiteFunctions::uploadFromTable(db);
        QVERIFY(stored.has_value());
        QCOMPARE(stored->uniqueID, uuid(7));
        // Answers and demographics are compared as well, so the record is complete and not just
        // present.
        QCOMPARE(stored->answers(), response.answers());
        QCOMPARE(stored->demographicData, response.demographicData);
        QVERIFY(m_server.uploads().isEmpty());
    }

    void resultReportingAnErrorIsStillAccepted()
    {
        // A success by its status whose body speaks of an error. Only the status decides, so the
        // record is deleted.
        m_server.server().setCannedAnswer(surveyPath, R"({"status":"error","message":"invalid"})");
        SQLiteFunctions::saveToDB(package(uuid(1)), db);
        auto upload = uploader(ResponseUploader::Form::Survey);
        QSignalSpy finished(upload.get(), &ResponseUploader::loopFinished);
        QSignalSpy sent(upload.get(), &ResponseUploader::dataSent);
        upload->uploadFromSQLiteDB();
        QVERIFY(finished.wait());
        QCOMPARE(sent.size(), 1);
        QCOMPARE(SQLiteFunctions::getStoredRecords(db), 0);
    }

    void faultsKeepTheResponseStored_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        // Zero where the connection ends without any status line.
        QTest::addColumn<int>("expectedStatus");
        QTest::newRow("redirect 302") << int(FaultRule::Kind::Status) << 302 << 302;
        QTest::newRow("redirect 301") << int(FaultRule::Kind::Status) << 301 << 301;
        QTest::newRow("server error 500") << int(FaultRule::Kind::Status) << 500 << 500;
        QTest::newRow("unavailable 503") << int(FaultRule::Kind::Status) << 503 << 503;
        QTest::newRow("dropped connection") << int(FaultRule::Kind::Drop) << 0 << 0;
        // The 200 of this row is not compared. The case only asks that a cut answer is a fault and
        // leaves the record stored.
        QTest::newRow("cut answer") << int(FaultRule::Kind::Cut) << 0 << 200;
        QTest::newRow("hang ended by time-out") << int(FaultRule::Kind::Hang) << 0 << 0;
    }

    void faultsKeepTheResponseStored()
    {
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(int, expectedStatus);
        FaultRule rule;
        rule.kind = FaultRule::Kind(kind);
        rule.path = surveyPath;
        rule.status = status;
        // Every attempt: the access manager itself resends once when a kept-alive connection
        // closes before any answer.
        rule.count = -1;
        m_server.addFault(rule);
        SQLiteFunctions::saveToDB(package(uuid(1)), db);
        // 400 ms ends the row that hangs well within the five seconds a signal spy waits by
        // default. The usual 30 seconds would not.
        auto upload = uploader(ResponseUploader::Form::Survey, 400);
        QSignalSpy faults(upload.get(), &ResponseUploader::dataNotSent);
        QSignalSpy sent(upload.get(), &ResponseUploader::dataSent);
        upload->uploadFromSQLiteDB();
        QVERIFY(faults.wait());
        QCOMPARE(sent.size(), 0);
        if (FaultRule::Kind(kind) != FaultRule::Kind::Cut)
            QCOMPARE(faults.first().first().toInt(), expectedStatus);
        // The record is deleted only after a success, so each of these faults leaves it in place.
        QCOMPARE(SQLiteFunctions::getStoredRecords(db), 1);
        // A redirect is never followed: the one request reached the server, its target not.
        if (FaultRule::Kind(kind) == FaultRule::Kind::Status)
            QCOMPARE(m_server.requestsTo(surveyPath).size(), 1);
        QVERIFY(m_server.requestsTo(QStringLiteral("/")).isEmpty());
    }

    void startingTheLoopAgainWhileInFlightSendsNothingMore()
    {
        for (int n = 1; n <= 2; ++n)
            SQLiteFunctions::saveToDB(package(uuid(n)), db);
        FaultRule slow;
        slow.kind = FaultRule::Kind::Delay;
        slow.path = surveyPath;
        slow.delayMs = 150; // keeps the first upload in flight while the loop is started again
        slow.count = 1;
        m_server.addFault(slow);
        auto upload = uploader(ResponseUploader::Form::Survey);
        QSignalSpy finished(upload.get(), &ResponseUploader::loopFinished);
        QSignalSpy sent(upload.get(), &ResponseUploader::dataSent);
        upload->uploadFromSQLiteDB();
        // The flag is set within the first call, before any event is handled. That is what lets
        // the calls below return without sending.
        QVERIFY(upload->loopUploadInFlight());
        upload->uploadFromSQLiteDB();
        upload->uploadFromSQLiteDB();
        // The server records the upload before its delayed answer goes out, so the next call falls
        // between the two.
        QVERIFY(waitUntil([&] { return !m_server.uploads().isEmpty(); }));
        upload->uploadFromSQLiteDB(); // the server has it, the result is still on its way
        QVERIFY(finished.wait());
        // Two records and five calls in all, yet each record is sent once.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(uuidsOf(m_server.uploads()), (QStringList{uuid(1), uuid(2)}));
        QCOMPARE(SQLiteFunctions::getStoredRecords(db), 0);
    }

    void screenCallingTheLoopInItsResultHandlerSendsEachOnce()
    {
        for (int n = 1; n <= 3; ++n)
            SQLiteFunctions::saveToDB(package(uuid(n)), db);
        auto upload = uploader(ResponseUploader::Form::Survey);
        // Calls back into the uploader while it is still emitting the result, as it is about to go
        // on with the next record itself. Only one of the two may start that upload.
        connect(upload.get(), &ResponseUploader::dataSent, upload.get(),
                &ResponseUploader::uploadFromSQLiteDB);
        QSignalSpy finished(upload.get(), &ResponseUploader::loopFinished);
        upload->uploadFromSQLiteDB();
        QVERIFY(finished.wait());
        QVERIFY(waitUntil([&] { return idle(*upload); }));
        // Counted once everything has settled, so a second loop started by the handler would show
        // up here.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(uuidsOf(m_server.uploads()), (QStringList{uuid(1), uuid(2), uuid(3)}));
    }

    // Write-ahead: stored before it goes out, so a crash while it is on its way loses nothing;
    // the loop passes over it meanwhile; its result deletes it and the server has it once.
    void liveSendIsStoredBeforeItGoesOut_data()
    {
        QTest::addColumn<int>("kind");
        // The number of records left once the send is over: none if it was accepted, one if it was
        // refused or never answered.
        QTest::addColumn<int>("stored");
        QTest::newRow("accepted") << int(FaultRule::Kind::Delay) << 0;
        QTest::newRow("refused") << int(FaultRule::Kind::Status) << 1;
        QTest::newRow("still out when the uploader goes") << int(FaultRule::Kind::Hang) << 1;
    }

    void liveSendIsStoredBeforeItGoesOut()
    {
        QFETCH(int, kind);
        QFETCH(int, stored);
        FaultRule rule;
        rule.kind = FaultRule::Kind(kind);
        rule.path = surveyPath;
        // Status and delay are filled in for every row, and the kind decides how the request is
        // treated.
        rule.status = 503;
        rule.delayMs = 100;
        // Only the first request is hit, so the loop at the end of the case can succeed.
        rule.count = 1;
        m_server.addFault(rule);
        auto upload = uploader(ResponseUploader::Form::Survey);
        QSignalSpy finished(upload.get(), &ResponseUploader::loopFinished);
        const PackageData response =
            package(uuid(9), {AnswerData(1002, 5003, "typed", "")}, DemographicData());
        upload->sendOffData(response);
        // Checked straight after the call with no event loop in between: the response is written
        // before sendOffData() returns.
        QCOMPARE(SQLiteFunctions::getStoredRecords(db), 1);
        const auto written = SQLiteFunctions::uploadFromTable(db);
        QVERIFY(written);
        QCOMPARE(written->answers(), response.answers());
        QCOMPARE(written->demographicData, response.demographicData);
        // The loop does not send it a second time while it is on its way.
        upload->uploadFromSQLiteDB();
        // No wait is needed. The only record is on its way as a live send, so the loop finds
        // nothing to do and ends within the call.
        QCOMPARE(finished.size(), 1);
        QVERIFY(!upload->loopUploadInFlight());
        // The request must have reached the server before the uploader is destroyed, otherwise the
        // last row would not test a send in progress.
        QVERIFY(waitUntil([&] { return !m_server.requestsTo(surveyPath).isEmpty(); }));
        // The server never answers here, so the uploader goes in the middle of the send. The
        // record has to outlive it.
        if (FaultRule::Kind(kind) == FaultRule::Kind::Hang)
            upload.reset();
        else
            QVERIFY(waitUntil([&] { return idle(*upload); }));
        QCOMPARE(SQLiteFunctions::getStoredRecords(db), stored);
        QCOMPARE(m_server.requestsTo(surveyPath).size(), 1);
        if (upload) {
            // Accepted or not, nothing is sent twice or stored twice by the loop that follows.
            upload->uploadFromSQLiteDB();
            QVERIFY(waitUntil([&] { return idle(*upload); }));
            // An accepted response leaves nothing for the loop, so the count stays at 1. A refused
            // one is sent again, which makes 2.
            QCOMPARE(m_server.requestsTo(surveyPath).size(), 1 + stored);
            QCOMPARE(uuidsOf(m_server.uploads()), QStringList{uuid(9)});
            QCOMPARE(SQLiteFunctions::getStoredRecords(db), 0);
        }
    }

    // A response the server refuses keeps its place and its data, the others behind it still go;
    // a status that says nothing against the response ends the loop as before.
    void refusedResponseIsPassedOver_data()
    {
        QTest::addColumn<int>("status");
        // True where the status speaks against the response itself, so the loop goes on to the
        // next one. False where it stops.
        QTest::addColumn<bool>("refusal");
        QTest::newRow("400 bad request") << 400 << true;
        QTest::newRow("403 forbidden") << 403 << true;
        QTest::newRow("404 not found") << 404 << true;
        QTest::newRow("422 unprocessable") << 422 << true;
        QTest::newRow("401 credentials") << 401 << false;
        QTest::newRow("408 time-out") << 408 << false;
        QTest::newRow("429 too many") << 429 << false;
    }

    void refusedResponseIsPassedOver()
    {
        QFETCH(int, status);
        QFETCH(bool, refusal);
        for (int n = 1; n <= 3; ++n)
            SQLiteFunctions::saveToDB(package(uuid(n)), db);
        // The rule has no count and still applies in the second round, but to the first response
        // only.
        FaultRule always;
        always.path = surveyPath;
        always.status = status;
        always.parameterName = QStringLiteral("uuid");
        always.parameterValue = uuid(1);
        m_server.addFault(always);
        auto upload = uploader(ResponseUploader::Form::Survey);
        QSignalSpy finished(upload.get(), &ResponseUploader::loopFinished);
        QSignalSpy faults(upload.get(), &ResponseUploader::dataNotSent);
        QSignalSpy refused(upload.get(), &ResponseUploader::responseRefused);
        // With a refusal the first round makes three requests, one refused and two accepted. The
        // second repeats only the refused one, which makes four in all: round + 2. Without a
        // refusal each round stops after one request.
        for (int round = 1; round <= 2; ++round) {
            upload->uploadFromSQLiteDB();
            QVERIFY(waitUntil([&] { return idle(*upload); }));
            // Stays at 1 in the second round, as it is the same response that is refused again.
            QCOMPARE(upload->refusedResponses(), refusal ? 1 : 0);
            QCOMPARE(m_server.requestsTo(surveyPath).size(), refusal ? round + 2 : round);
        }
        QCOMPARE(SQLiteFunctions::uploadFromTable(db)->uniqueID, uuid(1));
        if (refusal) {
            QCOMPARE(finished.size(), 2);
            // A refusal has its own signal and does not count as a fault of the loop.
            QCOMPARE(faults.size(), 0);
            QCOMPARE(refused.size(), 2);
            QCOMPARE(refused.first().at(0).toString(), uuid(1));
            QCOMPARE(refused.first().at(1).toInt(), status);
            QCOMPARE(SQLiteFunctions::getStoredRecords(db), 1);
            // The two behind the refused response arrive in the first round and are not sent again
            // in the second.
            QCOMPARE(uuidsOf(m_server.uploads()), (QStringList{uuid(2), uuid(3)}));
        } else {
            QCOMPARE(faults.size(), 2);
            QCOMPARE(refused.size(), 0);
            QCOMPARE(SQLiteFunctions::getStoredRecords(db), 3);
        }
    }

    // The obstacles a real file puts in the way of storing a refused response, and how each is
    // cleared again.
    void refusedResponseTheStoreCannotTakeIsKept_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("removal");
        QTest::addColumn<bool>("storeBeforeTheLoop");
        // A trigger that aborts each insert stands in for a full disk and is easily removed again.
        const QString full =
            QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON Response "
                           "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;");
        // The insert into Response gets through and the one into QuestionAnswers fails. This shows
        // whether a half-written record is left behind.
        const QString halfWay =
            QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON QuestionAnswers "
                           "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;");
        const QString drop = QStringLiteral("DROP TRIGGER full;");
        QTest::newRow("header refused, stored by the next loop") << full << drop << false;
        QTest::newRow("header refused, stored on its own") << full << drop << true;
        QTest::newRow("answers refused half-way") << halfWay << drop << false;
        // An empty obstacle marks the row that damages the file itself. A trigger could not be
        // dropped from it afterwards, so it is replaced as a whole.
        QTest::newRow("damaged file") << QString() << QString() << false;
    }

    void refusedResponseTheStoreCannotTakeIsKept()
    {
        QFETCH(QString, obstacle);
        QFETCH(QString, removal);
        QFETCH(bool, storeBeforeTheLoop);
        const QString file = storage().filePath(db);
        if (obstacle.isEmpty()) {
            QVERIFY(StoreProbe::damageDatabase(file, QByteArray(4096, 'x')));
        } else {
            QVERIFY(StoreProbe::exec(db, obstacle));
        }
        const PackageData first =
            package(uuid(1), {AnswerData(1002, 5001, "", "")}, DemographicData("Female"));
        const PackageData second = package(uuid(2), {AnswerData(1002, 5002, "", "")});

        // One refusal for each of the two live sends, so neither the server nor the store has
        // taken either of them.
        m_server.failNext(surveyPath, 503, 2);
        auto upload = uploader(ResponseUploader::Form::Survey);
        QSignalSpy refused(upload.get(), &ResponseUploader::liveSendRefused);
        QSignalSpy faults(upload.get(), &ResponseUploader::dataNotSent);
        QSignalSpy finished(upload.get(), &ResponseUploader::loopFinished);
        // The store fails before the request goes out, yet the response is still sent. Failing to
        // write it ahead must not hold it back.
        upload->sendOffData(first);
        QVERIFY(refused.wait());
        upload->sendOffData(second);
        QVERIFY(refused.wait());
        QCOMPARE(faults.size(), 2);
        // Neither could be written, so the uploader now holds the only copy of each.
        QCOMPARE(upload->pendingStores(), 2);

        // Still refused: the loop finds nothing stored and keeps both in memory.
        upload->uploadFromSQLiteDB();
        // Ends within the call: the store yields nothing and still refuses what is kept in memory.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(upload->pendingStores(), 2);
        QVERIFY(m_server.uploads().isEmpty());

        if (obstacle.isEmpty()) {
            QVERIFY(QFile::remove(file));
            CreateSQLiteTables::createTables(db);
        } else {
            QVERIFY(StoreProbe::exec(db, removal));
            // All three tables have to be empty. A Response row left without its answers would
            // later be uploaded as a complete response.
            for (const char *table : {"Response", "QuestionAnswers", "Demographics"})
                QCOMPARE(StoreProbe::count(db, table), 0);
        }

        if (storeBeforeTheLoop) {
            // True means that nothing is left waiting. Calling it again with nothing to store
            // gives true as well.
            QVERIFY(upload->storePending());
            QCOMPARE(upload->pendingStores(), 0);
            QCOMPARE(SQLiteFunctions::getStoredRecords(db), 2);
            const auto stored = SQLiteFunctions::uploadFromTable(db);
            QVERIFY(stored);
            QCOMPARE(stored->uniqueID, uuid(1));
            QCOMPARE(stored->answers(), first.answers());
            // The copy in memory has to keep the demographics too, not only the answers.
            QCOMPARE(stored->demographicData, first.demographicData);
            // Nothing is left to store a second time.
            QVERIFY(upload->storePending());
            QCOMPARE(SQLiteFunctions::getStoredRecords(db), 2);
        }

        // Where storePending() was not called, the loop itself has to store the kept responses
        // first and then send them.
        upload->uploadFromSQLiteDB();
        QVERIFY(finished.wait());
        QVERIFY(waitUntil([&] { return idle(*upload); }));
        QCOMPARE(upload->pendingStores(), 0);
        QCOMPARE(SQLiteFunctions::getStoredRecords(db), 0);
        const auto uploads = m_server.uploads();
        // The order in which they were recorded survives the stay in memory.
        QCOMPARE(uuidsOf(uploads), (QStringList{uuid(1), uuid(2)}));
        for (const ReceivedUpload &received : uploads)
            QVERIFY(!received.duplicate);
        QCOMPARE(uploads.first().value(QStringLiteral("demographicData")),
                 first.demographicData->toString());
        QCOMPARE(uploads.at(1).value(QStringLiteral("responses")),
                 QStringLiteral(R"([{"answer_id":5002,"text":"","status":""}])"));

        // A later start sends neither again.
        upload->uploadFromSQLiteDB();
        // The third end of a loop: once while the store refused, once after the uploads, and now
        // at once with an empty store.
        QCOMPARE(finished.size(), 3);
        QCOMPARE(m_server.uploads().size(), 2);
    }

    void keptResponsesAreStoredWhenTheUploaderGoes_data()
    {
        QTest::addColumn<bool>("storeUsableAgain");
        QTest::newRow("store usable again") << true;
        QTest::newRow("store still refusing") << false;
    }

    void keptResponsesAreStoredWhenTheUploaderGoes()
    {
        QFETCH(bool, storeUsableAgain);
        // Blocks the store before the first send, so the response can be neither uploaded nor
        // written.
        QVERIFY(StoreProbe::exec(db,
                                 "CREATE TRIGGER full BEFORE INSERT ON Response "
                                 "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;"));
        m_server.failNext(surveyPath, 503, 1);
        auto upload = uploader(ResponseUploader::Form::Survey);
        QSignalSpy refused(upload.get(), &ResponseUploader::liveSendRefused);
        upload->sendOffData(package(uuid(1)));
        QVERIFY(refused.wait());
        QCOMPARE(upload->pendingStores(), 1);

        // A second live send is still out when the uploader goes.
        FaultRule hang;
        // Without a count, so every later request to this path hangs and the second send gets no
        // answer for the rest of the case.
        hang.kind = FaultRule::Kind::Hang;
        hang.path = surveyPath;
        m_server.addFault(hang);
        upload->sendOffData(package(uuid(2)));
        // The first request was refused and the second is now with the server. One response is
        // therefore waiting to be stored and one is still out when the uploader goes.
        QVERIFY(waitUntil([&] { return m_server.requestsTo(surveyPath).size() == 2; }));

        if (storeUsableAgain) {
            QVERIFY(StoreProbe::exec(db, "DROP TRIGGER full;"));
        } else {
            // Each loss has to be reported with the unique id of its response. The messages must
            // be announced before the uploader goes, and the case fails if one of them does not
            // come.
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression("could not be stored and is lost:.*" + uuid(1)));
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression("could not be stored and is lost:.*" + uuid(2)));
        }
        // The destructor makes the last attempt to store both kinds: the response kept after its
        // refusal and the one without an answer.
        upload.reset();
        if (!storeUsableAgain) {
            QCOMPARE(StoreProbe::count(db, "Response"), 0);
            return;
        }
        QCOMPARE(SQLiteFunctions::getStoredRecords(db), 2);
        // The one kept longer is first in line.
        QCOMPARE(SQLiteFunctions::uploadFromTable(db)->uniqueID, uuid(1));
        // Only the front of the queue can be read, so the first record is removed to see the
        // second.
        SQLiteFunctions::deleteUploaded(uuid(1), db);
        QCOMPARE(SQLiteFunctions::uploadFromTable(db)->uniqueID, uuid(2));
    }

    void acceptedButStillStoredIsSentOncePerLoop_data()
    {
        QTest::addColumn<QString>("sabotage");
        QTest::addColumn<QString>("sentUuid");
        QTest::addColumn<bool>("warned");
        // The trigger blocks the delete of this one record, so it stays at the front after the
        // server has accepted it.
        QTest::newRow("delete refused")
            << "INSERT INTO Response (service_id, survey_id, device_id, start, finish, unique_id) "
               "VALUES (5, 101, 501, 's', 'f', 'KEPT');"
               "CREATE TRIGGER keep BEFORE DELETE ON Response WHEN old.unique_id = 'KEPT' "
               "BEGIN SELECT RAISE(ABORT, 'kept'); END;"
            << "KEPT" << true;
        // Written by something else: no delete by unique id can ever match it.
        QTest::newRow("no unique id")
            << "INSERT INTO Response (service_id, survey_id, device_id, start, finish, unique_id) "
               "VALUES (5, 101, 501, 's', 'f', NULL);"
            << "" << false;
    }

    void acceptedButStillStoredIsSentOncePerLoop()
    {
        QFETCH(QString, sabotage);
        QFETCH(QString, sentUuid);
        QFETCH(bool, warned);
        QVERIFY(StoreProbe::exec(db, sabotage));
        // Stored after the prepared record, so the loop has to get past that one to reach it.
        SQLiteFunctions::saveToDB(package(uuid(2)), db);
        auto upload = uploader(ResponseUploader::Form::Survey);
        QSignalSpy finished(upload.get(), &ResponseUploader::loopFinished);
        QSignalSpy sent(upload.get(), &ResponseUploader::dataSent);
        // Expected only where the delete fails with an error. A delete that matches no row passes
        // without a warning.
        if (warned)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("still stored"));
        upload->uploadFromSQLiteDB();
        QVERIFY(finished.wait());
        // One send for each record. A loop that simply took the oldest record each time would send
        // the first one over and over and never reach the second.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(uuidsOf(m_server.uploads()), (QStringList{sentUuid, uuid(2)}));
        // The prepared record is still there and the ordinary one is gone.
        QCOMPARE(SQLiteFunctions::getStoredRecords(db), 1);
    }

    void emptyStoreEndsTheLoopAtOnce()
    {
        auto upload = uploader(ResponseUploader::Form::Wizard);
        QSignalSpy finished(upload.get(), &ResponseUploader::loopFinished);
        upload->uploadFromSQLiteDB();
        // Checked without a wait, so the signal is emitted within the call. A caller has to
        // connect before it starts the loop.
        QCOMPARE(finished.size(), 1);
        QVERIFY(m_server.uploads().isEmpty());
    }

    void untrustedServerIsAFaultAndNothingIsSent()
    {
        Settings untrusted = m_server.settings();
        // Without the CA file the server's certificate is not trusted and the handshake fails
        // before the response is sent.
        untrusted.caFile.clear();
        auto *manager = NetworkAccess::createManager(untrusted, this);
        ResponseUploader upload(ResponseUploader::Form::Survey, manager, untrusted);
        upload.databaseFileName = db;
        QSignalSpy refused(&upload, &ResponseUploader::liveSendRefused);
        upload.sendOffData(package(uuid(1)));
        QVERIFY(refused.wait());
        // Zero because no HTTP status was ever received. The refusal still carries the unique id
        // in front, like any other.
        QCOMPARE(refused.first().at(1).toInt(), 0);
        // Written ahead as usual and kept, so a later loop can send it once the server is trusted.
        QCOMPARE(SQLiteFunctions::getStoredRecords(db), 1);
        QVERIFY(m_server.uploads().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestResponseUploader)
#include "tst_responseuploader.moc"
