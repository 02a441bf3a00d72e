#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What every named control of a screen or widget can change: visibility, enabled state and
// opacity. Screens own their controls as members and drive them from C++; the QML drawing of a
// control binds to these properties and carries the control's name as its objectName.
class Control : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Controls belong to their screen")
    Q_PROPERTY(QString name READ name CONSTANT FINAL)
    Q_PROPERTY(bool visible READ isVisible WRITE setVisible NOTIFY visibleChanged FINAL)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged FINAL)
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity NOTIFY opacityChanged FINAL)

public:
    explicit Control(const QString &name, QObject *parent = nullptr);

    QString name() const { return objectName(); }
    bool isVisible() const { return m_visible; }
    bool isEnabled() const { return m_enabled; }
    qreal opacity() const { return m_opacity; }

    void setVisible(bool visible);
    void setEnabled(bool enabled);
    void setOpacity(qreal opacity);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

signals:
    void visibleChanged();
    void enabledChanged();
    void opacityChanged();

private:
    bool m_visible = true;
    bool m_enabled = true;
    qreal m_opacity = 1.0;
};
