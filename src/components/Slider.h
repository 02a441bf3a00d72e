#pragma once

#include "components/controls/LabelControl.h"
#include "components/controls/SliderControl.h"
#include "components/QuestionWidget.h"
#include "components/ResizableLabel.h"

#include <QColor>

// A question answered on a horizontal slider. Range and step come from the question's first
// answer (useColour:maximum:minimum:snapInterval); the value is handed back as answerText, in
// its shortest decimal form at the step's precision, absent until the slider is touched. The
// value display is coloured by the value's band when useColour is "true". No required flag and
// no skip.
class Slider : public QuestionWidget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the survey screen")
    Q_PROPERTY(qint32 questionID READ questionID WRITE setQuestionID NOTIFY inputsChanged FINAL)
    Q_PROPERTY(
        QString questionText READ questionText WRITE setQuestionText NOTIFY inputsChanged FINAL)
    Q_PROPERTY(qint32 answerID READ answerID WRITE setAnswerID NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString useColour READ useColour WRITE setUseColour NOTIFY inputsChanged FINAL)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum NOTIFY inputsChanged FINAL)
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum NOTIFY inputsChanged FINAL)
    Q_PROPERTY(
        double snapInterval READ snapInterval WRITE setSnapInterval NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString answerText READ answerText NOTIFY outputsChanged FINAL)
    // The field's colour as "#rrggbb", for the drawing.
    Q_PROPERTY(QString labelColour READ labelColourName NOTIFY displayChanged FINAL)
    // The value text is black and bold (on the fixed yellow field) instead of white.
    Q_PROPERTY(bool darkValueText READ darkValueText NOTIFY displayChanged FINAL)
    Q_PROPERTY(ResizableLabel *questionLabel READ questionLabel CONSTANT FINAL)
    Q_PROPERTY(SliderControl *slider READ slider CONSTANT FINAL)
    Q_PROPERTY(LabelControl *sliderValueLabel READ sliderValueLabel CONSTANT FINAL)

public:
    static constexpr double defaultMinimum = 0;
    static constexpr double defaultMaximum = 100;
    static constexpr double defaultSnapInterval = 1;
    static inline const QColor amber = QColor(0xFF, 0xC8, 0x00);
    static inline const QColor yellow = QColor(0xFF, 0xFF, 0x00);
    static inline const QColor grey = QColor(0xBF, 0xBF, 0xBF);

    explicit Slider(QObject *parent = nullptr);

    qint32 questionID() const { return m_questionID; }
    QString questionText() const { return m_questionText; }
    qint32 answerID() const { return m_answerID; }
    QString useColour() const { return m_useColour; }
    double maximum() const { return m_maximum; }
    double minimum() const { return m_minimum; }
    double snapInterval() const { return m_snapInterval; }
    QString answerText() const { return m_answerText; }
    QColor labelColour() const { return m_labelColour; }
    QString labelColourName() const { return m_labelColour.name(); }
    bool darkValueText() const { return m_darkValueText; }
    void setQuestionID(qint32 id);
    void setQuestionText(const QString &text);
    void setAnswerID(qint32 id);
    void setUseColour(const QString &useColour);
    void setMaximum(double maximum);
    void setMinimum(double minimum);
    void setSnapInterval(double snapInterval);

    ResizableLabel *questionLabel() const { return m_questionLabel; }
    SliderControl *slider() const { return m_slider; }
    LabelControl *sliderValueLabel() const { return m_sliderValueLabel; }

    // The band of a value: a tenth of `maximum` per band, the fraction cut off; -1 (outside
    // every band) for a negative value or a maximum that is not above 0.
    static int band(double value, double maximum);
    // The colour of a band; grey for anything outside 0 .. 10.
    static QColor colourPicker(int band);
    // A value as recorded: rounded to `decimals` places, in its shortest decimal form.
    static QString valueText(double value, int decimals);
    // The decimal places a number is written with (0.1 has one, 2.25 two, 7 none).
    static int decimalsOf(double number);

    void setUp() override { init(); }

public slots:
    void init();
    // The respondent moved or tapped the slider.
    void changeEvent();

signals:
    void displayChanged();

private:
    void setDisplay(const QColor &colour, bool dark);
    void showValue();
    bool coloured() const { return m_readUseColour == QLatin1String("true"); }

    qint32 m_questionID = 0;
    QString m_questionText;
    qint32 m_answerID = 0;
    QString m_useColour = QStringLiteral("true");
    double m_maximum = defaultMaximum;
    double m_minimum = defaultMinimum;
    double m_snapInterval = defaultSnapInterval;
    QString m_readUseColour = QStringLiteral("true");
    int m_decimals = 0;
    QString m_answerText;
    QColor m_labelColour = amber;
    bool m_darkValueText = false;
    ResizableLabel *m_questionLabel;
    SliderControl *m_slider;
    LabelControl *m_sliderValueLabel;
};
