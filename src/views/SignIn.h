#pragma once

#include "classes/StorageNames.h"
#include "components/controls/ButtonControl.h"
#include "components/controls/Control.h"
#include "components/controls/LabelControl.h"
#include "components/controls/TextBoxControl.h"
#include "services/LoginService.h"
#include "services/Settings.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

class QNetworkAccessManager;

// The first screen of a device without credentials: e-mail address, password and a sign-in
// button. A device that already holds credentials raises signedin() from init() without
// waiting for input. While a request is out the whole screen is disabled, so at most one
// sign-in is in flight.
class SignIn : public Control
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sign-in screen belongs to the shell")
    Q_PROPERTY(LabelControl *title READ title CONSTANT FINAL)
    Q_PROPERTY(TextBoxControl *email READ email CONSTANT FINAL)
    Q_PROPERTY(TextBoxControl *password READ password CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *signInButton READ signInButton CONSTANT FINAL)
    Q_PROPERTY(LabelControl *output READ output CONSTANT FINAL)
    Q_PROPERTY(QString databaseFileName READ databaseFileName WRITE setDatabaseFileName NOTIFY
                   databaseFileNameChanged FINAL)
    Q_PROPERTY(
        QString loginStatus READ loginStatus WRITE setLoginStatus NOTIFY loginStatusChanged FINAL)

public:
    static inline const QString incorrectMessage = QStringLiteral(
        QT_TRANSLATE_NOOP("SignIn", "Your email or password is incorrect. Please try again."));
    static inline const QString notConnectedMessage = QStringLiteral(QT_TRANSLATE_NOOP(
        "SignIn",
        "You are not connected to the internet. Please check your connection and try again."));

    explicit SignIn(QNetworkAccessManager *network = nullptr, const Settings &settings = {},
                    QObject *parent = nullptr);

    LabelControl *title() const { return m_title; }
    TextBoxControl *email() const { return m_email; }
    TextBoxControl *password() const { return m_password; }
    ButtonControl *signInButton() const { return m_signInButton; }
    LabelControl *output() const { return m_output; }
    // The sign-in request.
    LoginService *login() const { return m_login; }

    QString databaseFileName() const { return m_databaseFileName; }
    void setDatabaseFileName(const QString &databaseFileName);
    QString loginStatus() const { return m_loginStatus; }
    void setLoginStatus(const QString &loginStatus);

    // Once, when the screen is created: the schema, then signedin() at once when credentials
    // are stored.
    void init();
    // Empties both fields and shows the message.
    void resetFields(const QString &message);

public slots:
    void signIn_clickHandler();
    void login_resultHandler(const QString &body);
    void login_faultHandler(int httpStatus, const QString &errorText);

signals:
    void signedin();
    void databaseFileNameChanged();
    void loginStatusChanged();

private:
    void setInputEnabled(bool enabled);

    LabelControl *m_title;
    TextBoxControl *m_email;
    TextBoxControl *m_password;
    ButtonControl *m_signInButton;
    LabelControl *m_output;
    LoginService *m_login;
    QString m_databaseFileName = StorageNames::databaseFileName;
    QString m_loginStatus;
};
