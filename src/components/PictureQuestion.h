#pragma once

#include "components/AnswerButtonSlots.h"
#include "components/controls/LabelControl.h"
#include "components/PictureAnswer.h"
#include "components/QuestionWidget.h"
#include "components/ResizableLabel.h"

#include <array>

// A question with its own picture (`image`) and two to four answers as picture tiles (`one` ..
// `four`), of which exactly one is tapped. Pictures are files in the storage directory named
// after the question's or the answer's id, ".png" preferred over ".jpg"; a missing one leaves
// its place empty. The survey screen places the widget (captions, full tiles, Next hidden)
// before set-up, so a revisit's dimmed tiles and Next stand.
class PictureQuestion : public QuestionWidget
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the survey screen")
    Q_PROPERTY(qint32 qID READ qID WRITE setQID NOTIFY inputsChanged FINAL)
    Q_PROPERTY(
        QString questionLabel READ questionLabel WRITE setQuestionLabel NOTIFY inputsChanged FINAL)
    Q_PROPERTY(qint32 btn1ID READ btn1ID WRITE setBtn1ID NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString btn1Label READ btn1Label WRITE setBtn1Label NOTIFY inputsChanged FINAL)
    Q_PROPERTY(
        qint32 btn1SkipValue READ btn1SkipValue WRITE setBtn1SkipValue NOTIFY inputsChanged FINAL)
    Q_PROPERTY(qint32 btn2ID READ btn2ID WRITE setBtn2ID NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString btn2Label READ btn2Label WRITE setBtn2Label NOTIFY inputsChanged FINAL)
    Q_PROPERTY(
        qint32 btn2SkipValue READ btn2SkipValue WRITE setBtn2SkipValue NOTIFY inputsChanged FINAL)
    Q_PROPERTY(qint32 btn3ID READ btn3ID WRITE setBtn3ID NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString btn3Label READ btn3Label WRITE setBtn3Label NOTIFY inputsChanged FINAL)
    Q_PROPERTY(
        qint32 btn3SkipValue READ btn3SkipValue WRITE setBtn3SkipValue NOTIFY inputsChanged FINAL)
    Q_PROPERTY(qint32 btn4ID READ btn4ID WRITE setBtn4ID NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString btn4Label READ btn4Label WRITE setBtn4Label NOTIFY inputsChanged FINAL)
    Q_PROPERTY(
        qint32 btn4SkipValue READ btn4SkipValue WRITE setBtn4SkipValue NOTIFY inputsChanged FINAL)
    Q_PROPERTY(qint32 aID READ aID NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QString imageLocation READ imageLocation NOTIFY picturesChanged FINAL)
    Q_PROPERTY(QString answerImage01 READ answerImage01 NOTIFY picturesChanged FINAL)
    Q_PROPERTY(QString answerImage02 READ answerImage02 NOTIFY picturesChanged FINAL)
    Q_PROPERTY(QString answerImage03 READ answerImage03 NOTIFY picturesChanged FINAL)
    Q_PROPERTY(QString answerImage04 READ answerImage04 NOTIFY picturesChanged FINAL)
    Q_PROPERTY(ResizableLabel *q READ q CONSTANT FINAL)
    Q_PROPERTY(LabelControl *image READ image CONSTANT FINAL)
    Q_PROPERTY(PictureAnswer *one READ one CONSTANT FINAL)
    Q_PROPERTY(PictureAnswer *two READ two CONSTANT FINAL)
    Q_PROPERTY(PictureAnswer *three READ three CONSTANT FINAL)
    Q_PROPERTY(PictureAnswer *four READ four CONSTANT FINAL)

public:
    static constexpr int tileCount = 4;
    static constexpr qreal revisitDim = 0.2;
    static constexpr qreal choiceDim = 0.3;

    explicit PictureQuestion(QObject *parent = nullptr);

    qint32 qID() const { return m_qID; }
    QString questionLabel() const { return m_questionLabel; }
    POLLEN_ANSWER_SLOT_ACCESSORS(1, m_slots, inputsChanged)
    POLLEN_ANSWER_SLOT_ACCESSORS(2, m_slots, inputsChanged)
    POLLEN_ANSWER_SLOT_ACCESSORS(3, m_slots, inputsChanged)
    POLLEN_ANSWER_SLOT_ACCESSORS(4, m_slots, inputsChanged)
    qint32 aID() const { return m_aID; }
    QString imageLocation() const { return m_imageLocation; }
    QString answerImage01() const { return m_tiles[0]->imageSource(); }
    QString answerImage02() const { return m_tiles[1]->imageSource(); }
    QString answerImage03() const { return m_tiles[2]->imageSource(); }
    QString answerImage04() const { return m_tiles[3]->imageSource(); }
    ResizableLabel *q() const { return m_q; }
    LabelControl *image() const { return m_image; }
    PictureAnswer *one() const { return m_tiles[0]; }
    PictureAnswer *two() const { return m_tiles[1]; }
    PictureAnswer *three() const { return m_tiles[2]; }
    PictureAnswer *four() const { return m_tiles[3]; }
    PictureAnswer *tile(int index) const { return m_tiles.at(index); }

    void setQID(qint32 qID);
    void setQuestionLabel(const QString &label);

    void setUp() override { container_creationCompleteHandler(); }

    // The picture named after an id in the storage directory, as a file URL: the ".png" file,
    // else the ".jpg" one, else empty.
    static QString pictureFor(qint32 id);

public slots:
    void container_creationCompleteHandler();
    // A tap on the tile of that name ("one" .. "four").
    void answerSelected(const QString &tileName);

signals:
    void picturesChanged();

private:
    qint32 m_qID = 0;
    QString m_questionLabel = QStringLiteral("");
    AnswerButtonSlots<tileCount> m_slots;
    qint32 m_aID = 0;
    QString m_imageLocation = QStringLiteral("");
    ResizableLabel *m_q;
    LabelControl *m_image;
    std::array<PictureAnswer *, tileCount> m_tiles;
};
