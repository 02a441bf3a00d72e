#include "QmlWarnings.h"

#include <QRegularExpression>
#include <QTest>

void failOnQmlWarnings()
{
    // QML diagnostics name the file and line ("qrc:/Pollen/views/X.qml:12: ...") or come
    // from the engine's own categories.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("\\.qml(:\\d+)?[: ]")));
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop|ReferenceError|TypeError|"
                                                           "is not a type|Cannot assign")));
}
