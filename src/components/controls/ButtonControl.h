#pragma once

#include "Control.h"

// A tappable button: caption, drawing style (skin name such as "MultiLineButtonSelected") and
// the icon code that answer-button styles read their rating icon from. tap() is what a touch
// does; it emits clicked() only while the button is visible and enabled.
class ButtonControl : public Control
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Controls belong to their screen")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    Q_PROPERTY(QString skin READ skin WRITE setSkin NOTIFY skinChanged FINAL)
    Q_PROPERTY(QString iconCode READ iconCode WRITE setIconCode NOTIFY iconCodeChanged FINAL)

public:
    explicit ButtonControl(const QString &name,
                           const QString &skin = QStringLiteral("DefaultButton"),
                           QObject *parent = nullptr);

    QString text() const { return m_text; }
    QString skin() const { return m_skin; }
    QString iconCode() const { return m_iconCode; }

    void setText(const QString &text);
    void setSkin(const QString &skin);
    void setIconCode(const QString &iconCode);

    Q_INVOKABLE void tap();

signals:
    void clicked();
    void textChanged();
    void skinChanged();
    void iconCodeChanged();

private:
    QString m_text;
    QString m_skin;
    QString m_iconCode;
};
