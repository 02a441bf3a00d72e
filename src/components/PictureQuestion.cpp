/*
 * Runs a picture question from set-up to the chosen answer. Set-up copies the inputs into the
 * label, the image and the tiles, then either restores a recorded answer or hides Next. A tap
 * travels from PictureAnswer::tap() through clicked to answerSelected(), which restyles the tiles,
 * sets aID and the skip outputs and shows Next.
 */
#include "PictureQuestion.h"

#include "classes/StorageDirectory.h"
#include "valueObjects/AssignField.h"

#include <QFileInfo>
#include <QUrl>

namespace {
// Position is the link: name i belongs to m_tiles[i], and answerSelected() turns a name back into
// that index, so "three" gives 2.
const char *const tileNames[PictureQuestion::tileCount] = {"one", "two", "three", "four"};
}

PictureAnswer::PictureAnswer(const QString &name, QObject *parent) : Control(name, parent) {}

void PictureAnswer::setLabel(const QString &label)
{
    assignField(m_label, label, [this] { emit labelChanged(); });
}
void PictureAnswer::setImageSource(const QString &source)
{
    assignField(m_imageSource, source, [this] { emit imageSourceChanged(); });
}
void PictureAnswer::setBorder(const QString &colour)
{
    // The property chosen is derived from this colour and shares its signal. The comparison is by
    // exact text, so "#FFF85E" would not count as chosen.
    assignField(m_border, colour, [this] { emit borderChanged(); });
}
void PictureAnswer::tap()
{
    if (isVisible() && isEnabled())
        emit clicked();
}

PictureQuestion::PictureQuestion(QObject *parent)
    : QuestionWidget(QStringLiteral("pictureQuestion"), parent),
      m_q(new ResizableLabel(QStringLiteral("q"), this)),
      m_image(new LabelControl(QStringLiteral("image"), this))
{
    // The survey screen captions them when it places the widget; these are the same.
    next()->setText(tr("Next"));
    back()->setText(tr("Back"));
    for (int index = 0; index < tileCount; ++index) {
        const QString name = QString::fromLatin1(tileNames[index]);
        m_tiles[index] = new PictureAnswer(name, this);
        // The name is captured by value because the local is gone after each pass of the loop.
        connect(m_tiles[index], &PictureAnswer::clicked, this,
                [this, name] { answerSelected(name); });
    }
}

void PictureQuestion::setQID(qint32 qID)
{
    assignField(m_qID, qID, [this] { emit inputsChanged(); });
}
void PictureQuestion::setQuestionLabel(const QString &label)
{
    assignField(m_questionLabel, label, [this] { emit inputsChanged(); });
}

QString PictureQuestion::pictureFor(qint32 id)
{
    if (id <= 0)
        return QStringLiteral(""); // nothing is named after a missing answer
    // The order gives the preference: id 41 tries 41.png, then 41.jpg. isFile() passes over a
    // directory of that name.
    for (const char *suffix : {".png", ".jpg"}) {
        const QString path =
            StorageDirectory::filePath(QString::number(id) + QLatin1String(suffix));
        if (QFileInfo(path).isFile())
            return QUrl::fromLocalFile(path).toString();
    }
    return QStringLiteral("");
}

void PictureQuestion::container_creationCompleteHandler()
{
    m_q->setText(m_questionLabel);
    m_imageLocation = pictureFor(m_qID);
    m_image->setSource(m_imageLocation);
    for (int index = 0; index < tileCount; ++index) {
        PictureAnswer *tile = m_tiles[index];
        const AnswerButtonSlot &slot = m_slots.at(index);
        tile->setLabel(slot.label);
        // Tiles one and two always show; three and four only for an answer.
        const bool shown = index < 2 || slot.id != 0;
        tile->setVisible(shown);
        // With id 0, tile three is hidden and loses its picture, while tile one stays visible with
        // an empty picture.
        tile->setImageSource(shown ? pictureFor(slot.id) : QStringLiteral(""));
    }
    // Sent after the loop because the answerImage getters read straight from the tiles.
    emit picturesChanged();

    // A recorded list gives no single answer, so it is handled like a first visit.
    const std::optional<AnswerData> stored = backSelected() ? backAnswer() : std::nullopt;
    if (stored) {
        for (PictureAnswer *tile : m_tiles)
            tile->setOpacity(revisitDim);
        for (int index = 0; index < tileCount; ++index) {
            // Hidden tiles have id 0, so without the visibility test a stored 0 could mark one of
            // them.
            if (m_tiles[index]->isVisible() && m_slots.at(index).id == stored->answerID) {
                m_tiles[index]->setOpacity(1.0);
                m_tiles[index]->setBorder(PictureAnswer::chosenColour);
                break;
            }
        }
        m_aID = stored->answerID;
        emit outputsChanged();
        next()->show();
    } else {
        for (PictureAnswer *tile : m_tiles)
            tile->setOpacity(1.0);
        next()->hide();
    }
}

void PictureQuestion::answerSelected(const QString &tileName)
{
    int chosen = -1;
    for (int index = 0; index < tileCount; ++index)
        if (tileName == QLatin1String(tileNames[index]))
            chosen = index;
    if (chosen < 0)
        return;
    // Clears the previous answer's skip first. These setters may emit outputsChanged while aID is
    // still the old one; the emit at the end announces the complete set.
    setSkip(false);
    setSkipValue(0);
    for (PictureAnswer *tile : m_tiles) {
        tile->setOpacity(choiceDim);
        tile->setBorder(PictureAnswer::plainColour);
    }
    next()->show();
    const AnswerButtonSlot &slot = m_slots.at(chosen);
    m_aID = slot.id;
    m_tiles[chosen]->setBorder(PictureAnswer::chosenColour);
    m_tiles[chosen]->setOpacity(1.0);
    if (slot.skips()) {
        setSkip(true);
        setSkipValue(slot.skipValue);
    }
    emit outputsChanged();
}
