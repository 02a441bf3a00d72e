#include "SignIn.h"

#include "classes/CreateSQLiteTables.h"
#include "classes/SQLiteFunctions.h"
#include "components/controls/Keyboard.h"
#include "services/ApiParameters.h"

SignIn::SignIn(QNetworkAccessManager *network, const Settings &settings, QObject *parent)
    : Control(QStringLiteral("signin"), parent),
      m_title(new LabelControl(QStringLiteral("title"), this)),
      m_email(new TextBoxControl(QStringLiteral("email"), this)),
      m_password(new TextBoxControl(QStringLiteral("password"), this)),
      m_signInButton(
          new ButtonControl(QStringLiteral("signInButton"), QStringLiteral("NextButton"), this)),
      m_output(new LabelControl(QStringLiteral("output"), this)),
      m_login(new LoginService(network, settings, this))
{
    m_title->setText(tr("Sign in to set up this device"));
    m_email->setPrompt(tr("E-mail address"));
    m_email->setKeyboard(TextBoxControl::Email);
    m_password->setPrompt(tr("Password"));
    m_password->setPassword(true);
    m_signInButton->setText(tr("Sign in"));

    connect(m_signInButton, &ButtonControl::clicked, this, &SignIn::signIn_clickHandler);
    // Enter signs in from the password field only; in the e-mail field it does nothing.
    connect(m_password, &TextBoxControl::accepted, this, &SignIn::signIn_clickHandler);
    connect(m_login, &HttpService::result, this, &SignIn::login_resultHandler);
    connect(m_login, &HttpService::fault, this, &SignIn::login_faultHandler);
}

void SignIn::setDatabaseFileName(const QString &databaseFileName)
{
    if (m_databaseFileName == databaseFileName)
        return;
    m_databaseFileName = databaseFileName;
    emit databaseFileNameChanged();
}

void SignIn::setLoginStatus(const QString &loginStatus)
{
    if (m_loginStatus == loginStatus)
        return;
    m_loginStatus = loginStatus;
    emit loginStatusChanged();
}

void SignIn::init()
{
    CreateSQLiteTables::createTables(m_databaseFileName);
    if (SQLiteFunctions::getKeys(m_databaseFileName))
        emit signedin();
}

void SignIn::resetFields(const QString &message)
{
    m_email->setText(QString());
    m_password->setText(QString());
    m_output->setText(message);
}

void SignIn::signIn_clickHandler()
{
    if (!isEnabled())
        return;
    Keyboard::dismiss();
    setInputEnabled(false);
    m_output->setText(QString());
    // Sent exactly as typed: the server, not the screen, judges empty or padded fields.
    m_login->databaseFileName = m_databaseFileName;
    m_login->send(ApiParameters::login(m_email->text(), m_password->text()));
}

void SignIn::login_resultHandler(const QString &body)
{
    Q_UNUSED(body)
    setInputEnabled(true);
    // Enabling the fields again would bring the keyboard back over the message.
    Keyboard::dismiss();
    // The service has already stored whatever usable credentials the answer held.
    const auto keys = SQLiteFunctions::getKeys(m_databaseFileName);
    if (keys && !keys->key.isEmpty() && !keys->secret.isEmpty()) {
        setLoginStatus(QStringLiteral("first"));
        emit signedin();
        return;
    }
    resetFields(tr(qUtf8Printable(incorrectMessage)));
}

void SignIn::login_faultHandler(int httpStatus, const QString &errorText)
{
    Q_UNUSED(errorText)
    setInputEnabled(true);
    Keyboard::dismiss();
    if (httpStatus == 401) {
        resetFields(tr(qUtf8Printable(incorrectMessage)));
        return;
    }
    // The typed address and password stay so that the user can simply try again.
    m_output->setText(tr(qUtf8Printable(notConnectedMessage)));
}

void SignIn::setInputEnabled(bool enabled)
{
    setEnabled(enabled);
    m_email->setEnabled(enabled);
    m_password->setEnabled(enabled);
    m_signInButton->setEnabled(enabled);
}
