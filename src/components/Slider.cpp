#include "Slider.h"

#include "valueObjects/AssignField.h"

#include <algorithm>
#include <cmath>

Slider::Slider(QObject *parent)
    : QuestionWidget(QStringLiteral("slider"), parent),
      m_questionLabel(new ResizableLabel(QStringLiteral("questionLabel"), this)),
      m_slider(new SliderControl(QStringLiteral("slider"), this)),
      m_sliderValueLabel(new LabelControl(QStringLiteral("sliderValueLabel"), this))
{
    connect(m_slider, &SliderControl::moved, this, &Slider::changeEvent);
    connect(m_slider, &SliderControl::tapped, this, &Slider::changeEvent);
    // The display follows the slider, also while nothing is recorded yet.
    connect(m_slider, &SliderControl::valueChanged, this, &Slider::showValue);
    // Hidden until the slider is touched.
    next()->hide();
}

void Slider::setQuestionID(qint32 id)
{
    assignField(m_questionID, id, [this] { emit inputsChanged(); });
}
void Slider::setQuestionText(const QString &text)
{
    assignField(m_questionText, text, [this] { emit inputsChanged(); });
}
void Slider::setAnswerID(qint32 id)
{
    assignField(m_answerID, id, [this] { emit inputsChanged(); });
}
void Slider::setUseColour(const QString &useColour)
{
    assignField(m_useColour, useColour, [this] { emit inputsChanged(); });
}
void Slider::setMaximum(double maximum)
{
    assignField(m_maximum, maximum, [this] { emit inputsChanged(); });
}
void Slider::setMinimum(double minimum)
{
    assignField(m_minimum, minimum, [this] { emit inputsChanged(); });
}
void Slider::setSnapInterval(double snapInterval)
{
    assignField(m_snapInterval, snapInterval, [this] { emit inputsChanged(); });
}

int Slider::band(double value, double maximum)
{
    if (!(maximum > 0) || !(value >= 0) || !std::isfinite(value))
        return -1;
    // Values and ends are short decimals, so a quotient a hair off a whole number is binary
    // noise (0.7 of 1 divides to 6.999...): it is that whole number, not the band below.
    const double quotient = value / (maximum / 10);
    const double nearest = std::round(quotient);
    const bool onEdge = std::abs(quotient - nearest) <= 1e-9 * std::max(1.0, nearest);
    const double bands = onEdge ? nearest : std::trunc(quotient);
    return bands > 10 ? -1 : int(bands);
}

QColor Slider::colourPicker(int band)
{
    switch (band) {
    case 10:
    case 9:
        return QColor(0x00, 0x7F, 0x24);
    case 8:
    case 7:
        return QColor(0x62, 0xBF, 0x18);
    case 6:
    case 5:
    case 4:
        return amber;
    case 3:
    case 2:
        return QColor(0xFF, 0x5B, 0x13);
    case 1:
    case 0:
        return QColor(0xE5, 0x00, 0x00);
    default:
        return grey;
    }
}

int Slider::decimalsOf(double number)
{
    // Twelve places are more than any step a survey uses, and few enough to hide binary noise.
    QString text = QString::number(std::abs(number), 'f', 12);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : int(text.size() - point - 1);
}

QString Slider::valueText(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0)
        rounded = 0; // never "-0"
    // Fixed places at the step's precision, then the shortest form (7, not 7.0).
    QString text = QString::number(rounded, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

void Slider::init()
{
    m_readUseColour = m_useColour;
    // An unusable range or step falls back to the defaults, so the slider always works.
    double minimum = m_minimum;
    double maximum = m_maximum;
    double step = m_snapInterval;
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || !(minimum < maximum)) {
        minimum = defaultMinimum;
        maximum = defaultMaximum;
    }
    if (!std::isfinite(step) || !(step > 0))
        step = defaultSnapInterval;
    // Values are the minimum plus whole steps, or the top end where that is no whole step away.
    m_decimals = std::max({decimalsOf(step), decimalsOf(minimum), decimalsOf(maximum)});
    m_slider->setRange(minimum, maximum, step);
    m_slider->setValue(minimum);

    m_questionLabel->setText(m_questionText);
    next()->setText(tr("Next"));
    back()->setText(tr("Back"));
    if (m_readUseColour == QLatin1String("false"))
        setDisplay(yellow, true);
    else
        setDisplay(amber, false);

    const std::optional<AnswerData> stored = backAnswer();
    if (backSelected() && stored) {
        m_answerText = stored->answerText;
        emit outputsChanged();
        bool ok = false;
        const double value = m_answerText.toDouble(&ok);
        if (ok)
            m_slider->setValue(value);
        if (coloured())
            setDisplay(colourPicker(band(m_slider->value(), m_slider->to())), false);
        next()->show();
    } else {
        next()->hide();
    }
    showValue();
}

void Slider::changeEvent()
{
    if (coloured())
        setDisplay(colourPicker(band(m_slider->value(), m_slider->to())), false);
    m_answerText = valueText(m_slider->value(), m_decimals);
    emit outputsChanged();
    next()->show();
}

void Slider::setDisplay(const QColor &colour, bool dark)
{
    if (m_labelColour == colour && m_darkValueText == dark)
        return;
    m_labelColour = colour;
    m_darkValueText = dark;
    emit displayChanged();
}

void Slider::showValue()
{
    m_sliderValueLabel->setText(valueText(m_slider->value(), m_decimals));
}
