#pragma once

#include "components/controls/TextBoxControl.h"
#include "components/QuestionWidget.h"
#include "components/ResizableLabel.h"

#include <QString>

// The frame the three free-text widgets share: the question text `question`, the multi-line
// box `textBox`, `next` and `back`, and two layouts. The typing layout (`typing`) is entered
// when the on-screen keyboard opens (resize()) and the reading layout when it closes
// (normal()); both follow the keyboard's real visibility, so closing it by any means returns
// to reading. A tap on the frame outside the box (`container`) closes the keyboard, so a
// respondent is never left behind it. The text itself is read from `textBox` by the survey
// screen.
class FreeTextQuestion : public QuestionWidget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the survey screen")
    Q_PROPERTY(qint32 qID READ qID WRITE setQID NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString qText READ qText WRITE setQText NOTIFY inputsChanged FINAL)
    Q_PROPERTY(qint32 aID READ aID WRITE setAID NOTIFY inputsChanged FINAL)
    Q_PROPERTY(bool typing READ isTyping NOTIFY typingChanged FINAL)
    Q_PROPERTY(int typingBoxHeight READ typingBoxHeight CONSTANT FINAL)
    Q_PROPERTY(ResizableLabel *question READ question CONSTANT FINAL)
    Q_PROPERTY(TextBoxControl *textBox READ textBox CONSTANT FINAL)

public:
    // The height of the box in the typing layout.
    static constexpr int typingHeight = 100;

    qint32 qID() const { return m_qID; }
    QString qText() const { return m_qText; }
    qint32 aID() const { return m_aID; }
    bool isTyping() const { return m_typing; }
    int typingBoxHeight() const { return typingHeight; }
    ResizableLabel *question() const { return m_question; }
    TextBoxControl *textBox() const { return m_textBox; }

    void setQID(qint32 qID);
    void setQText(const QString &text);
    void setAID(qint32 aID);

    TextBoxControl *typingBox() const override { return m_textBox; }
    void setUp() override { creationCompleteHandler(); }

public slots:
    // Set-up from the inputs, once.
    void creationCompleteHandler();
    // Keyboard opened: the typing layout.
    void resize();
    // Keyboard closed: the reading layout; the box gives up the focus.
    void normal();
    void textBox_changeHandler();

signals:
    void typingChanged();

protected:
    explicit FreeTextQuestion(const QString &name, QObject *parent = nullptr);

    // The widget's own steps of set-up, layouts and text change.
    virtual void setUpWidget(bool revisit) = 0;
    virtual void typingLayout() = 0;
    virtual void readingLayout() = 0;
    virtual void textChanged() = 0;

    bool hasText() const { return !m_textBox->text().isEmpty(); }
    // Closes the on-screen keyboard by taking the focus from the box.
    void closeKeyboard() { m_textBox->setFocused(false); }
    void setCaption(ButtonControl *button, bool withText);

    static inline const QString unselectedSkin = QStringLiteral("MultiLineButton");
    static inline const QString selectedSkin = QStringLiteral("MultiLineButtonSelected");

private:
    void setTyping(bool typing);
    void keyboardVisibilityChanged();

    qint32 m_qID = 0;
    QString m_qText;
    qint32 m_aID = 0;
    bool m_typing = false;
    bool m_setUp = false;
    ResizableLabel *m_question;
    TextBoxControl *m_textBox;
};
