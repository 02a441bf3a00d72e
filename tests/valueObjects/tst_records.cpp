#include "valueObjects/AnswerData.h"
#include "valueObjects/Conversions.h"
#include "valueObjects/DemographicData.h"
#include "valueObjects/PackageData.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class RecordsTest : public QObject
{
    Q_OBJECT
private slots:
    void answerTextForm() { QCOMPARE(AnswerData(12, 40, "", "").toString(), QStringLiteral("12,40,,")); }
};

QTEST_GUILESS_MAIN(RecordsTest)
#include "tst_records.moc"
