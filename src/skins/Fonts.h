#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The two typefaces every screen uses, embedded in the module. QML reads the family names as
// Fonts.RobotoRegular and Fonts.RobotoBold (the bold family is drawn with font.bold: true).
class Fonts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString RobotoRegular READ robotoRegular CONSTANT FINAL)
    Q_PROPERTY(QString RobotoBold READ robotoBold CONSTANT FINAL)

public:
    static Fonts *instance();
    static Fonts *create(QQmlEngine *, QJSEngine *);

    // Registers the embedded font files with the application (once); safe to call again.
    static void load();

    QString robotoRegular() const { return m_regular; }
    QString robotoBold() const { return m_bold; }

private:
    using QObject::QObject;
    QString m_regular = QStringLiteral("Roboto");
    QString m_bold = QStringLiteral("Roboto");
    bool m_loaded = false;
};
