// The wizard's lists in dictionary order, whatever the device's language setting.
#include "views/WizardLists.h"

#include <memory>
#include <QTest>

namespace {

// The smallest entry the sort can be tried on: the test hands over pointers to these and reads the
// sorted list back through name().
struct Named
{
    QString text;
    QString name() const { return text; }
};

} // namespace

class TestWizardLists : public QObject
{
    Q_OBJECT

private slots:
    void dictionaryOrder_data();
    void dictionaryOrder();
};

void TestWizardLists::dictionaryOrder_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("C/POSIX") << QLocale::c();
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedKingdom);
}

void TestWizardLists::dictionaryOrder()
{
    QFETCH(QLocale, locale);
    // The list under test holds bare pointers, so this vector owns the entries. Each is allocated
    // by itself and keeps its address when the vector grows.
    std::vector<std::unique_ptr<Named>> owned;
    QList<Named *> list;
    // Sorted by character code these would come out as Alpha, Tagged project, Zeta survey, alpha
    // audit, beta.
    for (const char *name : {"Zeta survey", "alpha audit", "Tagged project", "beta", "Alpha"}) {
        owned.push_back(std::make_unique<Named>(Named{QString::fromLatin1(name)}));
        list.append(owned.back().get());
    }
    WizardLists::sortByName(list, locale);
    QStringList names;
    for (const Named *entry : list)
        names.append(entry->name());
    // Letters before case: "alpha audit" leads, not after every capital.
    QCOMPARE(names, QStringList({"Alpha", "alpha audit", "beta", "Tagged project", "Zeta survey"}));
}

QTEST_MAIN(TestWizardLists)
#include "tst_wizardlists.moc"
