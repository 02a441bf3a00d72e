// Writes a starting corpus for each fuzz target into the folder given: the answers the
// reference service gives for its default fixture, the two update answers and set-up files.
#include "classes/ObjectToFile.h"
#include "DevServer.h"
#include "DevServerData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {

// Each target has a subfolder of its own, made when missing. An existing file is overwritten, so
// the tool can run again on the same folder; a short write counts as failure.
bool write(const QDir &root, const QString &target, const QString &name, const QByteArray &bytes)
{
    if (!root.mkpath(target))
        return false;
    QFile file(root.filePath(target + u'/' + name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        qCritical("usage: fuzz_seeds CORPUS_DIR");
        return 2;
    }
    QFile fixtureFile(DevServer::defaultFixtureFile());
    DevServerData data;
    QString error;
    // The order matters: load runs only once the file is open. Text that is not JSON reaches it as
    // an empty object, and error stays empty when opening was what failed.
    if (!fixtureFile.open(QIODevice::ReadOnly) ||
        !data.load(QJsonDocument::fromJson(fixtureFile.readAll()).object(), &error)) {
        qCritical() << "cannot read the fixture" << fixtureFile.fileName() << error;
        return 1;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    // From here on &= still calls write after an earlier failure, so one bad file does not keep
    // the others from being written.
    bool ok = write(root, "fuzz_points", "all.json", json(data.pointsResult({})));
    ok &= write(root, "fuzz_points", "locked.json", json(data.pointsResult({3})));
    ok &= write(root, "fuzz_projects", "all.json", json(data.projectsResult({})));
    const auto account =
        data.accountFor(QStringLiteral("demo@pollen.example"), QStringLiteral("pollen-demo"));
    // Without the demo account this seed is skipped and ok stays as it was, which is why the last
    // check tests account as well.
    if (account)
        ok &= write(root, "fuzz_login", "demo.json", json(DevServerData::loginResult(*account)));
    ok &= write(root, "fuzz_update", "changed.xml",
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><update>y</update>");
    ok &= write(root, "fuzz_update", "unchanged.xml",
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><update>n</update>");
    // The bare letter, with no XML around it, gives the target a start outside the markup of the
    // other two.
    ok &= write(root, "fuzz_update", "bare.txt", "y");
    // Encoded before any setter is called, so this seed holds the default values.
    SetupData fresh;
    ok &= write(root, "fuzz_setupfile", "new.json", ObjectToFile::encode(fresh));
    SetupData setUp(101, 501, QStringLiteral("0.1.0"));
    setUp.setSurveyID(7);
    setUp.setDeviceType(QStringLiteral("Kiosk"));
    setUp.setLastUpdate(QStringLiteral("2026-12-24 10:00:00"));
    setUp.setLockedPoints(QList<qint32>{12, 15});
    setUp.setCurrentServiceName(QStringLiteral("Ward 3"));
    ok &= write(root, "fuzz_setupfile", "set-up.json", ObjectToFile::encode(setUp));
    // Only the locked points change after set-up.json is written, so the two seeds differ in a
    // filled list (12 and 15) against an empty one. Clearing it earlier would make them the same.
    setUp.setLockedPoints(QList<qint32>{});
    ok &= write(root, "fuzz_setupfile", "no-points.json", ObjectToFile::encode(setUp));
    if (!ok || !account) {
        qCritical("cannot write the seed corpus");
        return 1;
    }
    return 0;
}
