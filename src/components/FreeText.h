#pragma once

#include "components/FreeTextQuestion.h"

// A typed answer: plain text, or a number, phone number, house number, post code or e-mail
// address with a keyboard to match. `setting` ("default", "number" or "email") picks the
// keyboard and the prompt; `questionType` refines it (house numbers prefer numbers but take
// letters) and marks the answers that are one line by meaning, where Enter closes the keyboard
// instead of adding a line break. `done`, shown while typing, returns to the reading layout.
// The survey screen presets `skip` and `skipValue` from the first option and reads them back
// unchanged.
class FreeText : public FreeTextQuestion
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the survey screen")
    Q_PROPERTY(bool required READ isRequired WRITE setRequired NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString setting READ setting WRITE setSetting NOTIFY inputsChanged FINAL)
    Q_PROPERTY(
        QString questionType READ questionType WRITE setQuestionType NOTIFY inputsChanged FINAL)
    Q_PROPERTY(ButtonControl *done READ done CONSTANT FINAL)
    // Keys of the app's own offered above the on-screen keyboard while typing: "@" and "." for
    // an e-mail address (the keyboard's first page has no "@"), none otherwise.
    Q_PROPERTY(QStringList typingKeys READ typingKeys NOTIFY typingKeysChanged FINAL)

public:
    explicit FreeText(QObject *parent = nullptr);

    bool isRequired() const { return m_required; }
    QString setting() const { return m_setting; }
    QString questionType() const { return m_questionType; }
    ButtonControl *done() const { return m_done; }
    QStringList typingKeys() const;

    void setRequired(bool required);
    void setSetting(const QString &setting);
    void setQuestionType(const QString &questionType);

signals:
    void typingKeysChanged();

protected:
    void setUpWidget(bool revisit) override;
    void typingLayout() override;
    void readingLayout() override;
    void textChanged() override;

private:
    void chooseKeyboard();

    bool m_required = true;
    QString m_setting = QStringLiteral("default");
    QString m_questionType;
    ButtonControl *m_done;
};
