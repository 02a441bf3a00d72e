#pragma once

#include "components/controls/LabelControl.h"
#include "components/QuestionWidget.h"
#include "components/ResizableLabel.h"

#include <array>

// A question answered with one of eleven buttons "0" to "10". The chosen caption is handed back
// as answerText (absent until a value is chosen), under the question's first answer id. No
// required flag and no skip: Next appears with the first choice, or at once on a revisit.
class ElevenPointScale : public QuestionWidget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the survey screen")
    Q_PROPERTY(qint32 questionID READ questionID WRITE setQuestionID NOTIFY inputsChanged FINAL)
    Q_PROPERTY(
        QString questionText READ questionText WRITE setQuestionText NOTIFY inputsChanged FINAL)
    Q_PROPERTY(qint32 answerID READ answerID WRITE setAnswerID NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString answerText READ answerText NOTIFY outputsChanged FINAL)
    Q_PROPERTY(ResizableLabel *questionLabel READ questionLabel CONSTANT FINAL)
    Q_PROPERTY(LabelControl *explainLabel READ explainLabel CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *zero READ zero CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *one READ one CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *two READ two CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *three READ three CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *four READ four CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *five READ five CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *six READ six CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *seven READ seven CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *eight READ eight CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *nine READ nine CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *ten READ ten CONSTANT FINAL)

public:
    static constexpr int valueCount = 11;
    static inline const QString unselectedSkin = QStringLiteral("MultiLineButton");
    static inline const QString selectedSkin = QStringLiteral("MultiLineButtonSelected");

    explicit ElevenPointScale(QObject *parent = nullptr);

    qint32 questionID() const { return m_questionID; }
    QString questionText() const { return m_questionText; }
    qint32 answerID() const { return m_answerID; }
    QString answerText() const { return m_answerText; }
    void setQuestionID(qint32 id);
    void setQuestionText(const QString &text);
    void setAnswerID(qint32 id);

    ResizableLabel *questionLabel() const { return m_questionLabel; }
    LabelControl *explainLabel() const { return m_explainLabel; }
    // The button of value 0 .. 10.
    ButtonControl *valueButton(int value) const { return m_buttons.at(std::size_t(value)); }
    ButtonControl *zero() const { return valueButton(0); }
    ButtonControl *one() const { return valueButton(1); }
    ButtonControl *two() const { return valueButton(2); }
    ButtonControl *three() const { return valueButton(3); }
    ButtonControl *four() const { return valueButton(4); }
    ButtonControl *five() const { return valueButton(5); }
    ButtonControl *six() const { return valueButton(6); }
    ButtonControl *seven() const { return valueButton(7); }
    ButtonControl *eight() const { return valueButton(8); }
    ButtonControl *nine() const { return valueButton(9); }
    ButtonControl *ten() const { return valueButton(10); }

    void setUp() override { init(); }

public slots:
    void init();
    // A tap on the button of `value`.
    void btnClick(int value);
    // Every value button unselected.
    void resetGroup();
    // The button captioned `caption` selected (none when no caption matches).
    void selectButton(const QString &caption);

private:
    qint32 m_questionID = 0;
    QString m_questionText;
    qint32 m_answerID = 0;
    QString m_answerText;
    ResizableLabel *m_questionLabel;
    LabelControl *m_explainLabel;
    std::array<ButtonControl *, valueCount> m_buttons;
};
