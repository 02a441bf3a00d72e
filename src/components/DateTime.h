#pragma once

#include "components/controls/DateSpinnerControl.h"
#include "components/controls/LabelControl.h"
#include "components/QuestionWidget.h"
#include "components/ResizableLabel.h"

#include <optional>
#include <QStringList>

// A date, a time of day, or both (`setting` "date", "time" or "dateAndTime"), picked on the
// spinner `dateSpinner`; `now` sets it to the present moment (from the widget's `clock`, which
// the survey screen gives its own). `answerText` always holds the spinner's value in the mode's
// format ("DD-MM-YYYY", "HH:NN", "DD-MM-YYYY HH:NN"), so Next and Back are never held back.
// In "date" mode `day` names the weekday. A revisit starts from the recorded answer; one that
// does not read as a value of the mode starts from now.
class DateTime : public QuestionWidget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the survey screen")
    Q_PROPERTY(QString setting READ setting WRITE setSetting NOTIFY inputsChanged FINAL)
    Q_PROPERTY(qint32 qID READ qID WRITE setQID NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString qText READ qText WRITE setQText NOTIFY inputsChanged FINAL)
    Q_PROPERTY(qint32 aID READ aID WRITE setAID NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString answerText READ answerText NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QString weekday READ weekday NOTIFY outputsChanged FINAL)
    Q_PROPERTY(ResizableLabel *questionLabel READ questionLabel CONSTANT FINAL)
    Q_PROPERTY(DateSpinnerControl *dateSpinner READ dateSpinner CONSTANT FINAL)
    Q_PROPERTY(LabelControl *day READ day CONSTANT FINAL)
    Q_PROPERTY(ButtonControl *now READ now CONSTANT FINAL)

public:
    // Indexed by the day of the week, 0 for Sunday.
    static const QStringList weekdayNames;
    // The years offered reach this far past the present one.
    static constexpr int yearsAhead = 10;

    explicit DateTime(QObject *parent = nullptr);

    QString setting() const { return m_setting; }
    qint32 qID() const { return m_qID; }
    QString qText() const { return m_qText; }
    qint32 aID() const { return m_aID; }
    QString answerText() const { return m_answerText; }
    QString weekday() const { return m_weekday; }
    ResizableLabel *questionLabel() const { return m_questionLabel; }
    DateSpinnerControl *dateSpinner() const { return m_dateSpinner; }
    LabelControl *day() const { return m_day; }
    ButtonControl *now() const { return m_now; }

    void setSetting(const QString &setting);
    void setQID(qint32 qID);
    void setQText(const QString &text);
    void setAID(qint32 aID);

    void setUp() override;

    // The weekday name of a date (Qt counts Monday as 1 and Sunday as 7).
    static QString weekdayName(QDate date);

public slots:
    void now_clickHandler();

private:
    struct Moment
    {
        QDate date;
        QTime time;
    };
    // The recorded answer read in the mode's format; nothing when it does not read.
    std::optional<Moment> storedMoment() const;
    void spinnerChanged();

    QString m_setting = QStringLiteral("dateAndTime");
    qint32 m_qID = 0;
    QString m_qText;
    qint32 m_aID = 0;
    QString m_answerText;
    QString m_weekday;
    bool m_setUp = false;
    ResizableLabel *m_questionLabel;
    DateSpinnerControl *m_dateSpinner;
    LabelControl *m_day;
    ButtonControl *m_now;
};
