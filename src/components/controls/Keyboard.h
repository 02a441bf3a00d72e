#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The one way to dismiss the on-screen keyboard: screens call Keyboard::dismiss() on every
// change of page; the window's QML listens to dismissRequested() and closes the input panel.
class Keyboard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int dismissCount READ dismissCount NOTIFY dismissRequested FINAL)
    // Whether the on-screen keyboard is up (the input method is visible).
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged FINAL)

public:
    static Keyboard *instance();
    static Keyboard *create(QQmlEngine *, QJSEngine *);
    static void dismiss();

    int dismissCount() const { return m_dismissCount; }
    bool isOpen() const;

signals:
    void dismissRequested();
    void openChanged();

private:
    explicit Keyboard(QObject *parent = nullptr);
    int m_dismissCount = 0;
};
