/*
 * Holds the inputs of a fixed number of answer buttons and reports whether a write changed
 * anything. Each setter goes through assign(), which compares, stores and returns true on a real
 * change. The accessor macro turns that result into a signal, and it maps the 1-based numbers of
 * the property names to the 0-based slots, so btn1Label reads slot 0. A widget keeps one
 * AnswerButtonSlots member and expands the macro once for each button.
 */
#pragma once

#include <array>
#include <cstddef>
#include <QString>
#include <QtGlobal>

// One answer button's inputs as the survey screen fills them, and whether the widget shows it.
// A null score is an absent one (written "null" in an icon code).
struct AnswerButtonSlot
{
    // Stays 0 until the screen fills the slot, so 0 cannot be told apart from an unfilled one.
    qint32 id = 0;
    // Starts as empty but not null, unlike the score below. The difference counts, because the
    // setters treat null and empty as different values.
    QString label = QStringLiteral("");
    // Default-constructed and therefore null, which means that no score was given; an empty string
    // would be a score that is present but blank.
    QString score;
    // Only values above zero make skips() true; zero and negative numbers do not.
    qint32 skipValue = 0;
    QString tag = QStringLiteral("");
    // Not covered by a setter that reports changes; it is written through operator[], and
    // shownIndexOf() leaves out slots where it is false.
    bool shown = true;

    // Choosing this answer skips following questions.
    bool skips() const { return skipValue > 0; }
    // Compares member by member with QString's own ==, for which null and empty are equal. It is
    // therefore looser than same(), which the setters use.
    friend bool operator==(const AnswerButtonSlot &, const AnswerButtonSlot &) = default;
};

// The answer slots of a button widget (six for the choice widgets, four for picture tiles).
// Each setter says whether the value changed, so the widget announces only real changes.
template <std::size_t Count> class AnswerButtonSlots
{
public:
    // An int, so that it can be compared with the int indices used throughout without a sign
    // conversion.
    static constexpr int count = int(Count);

    // The index is checked by std::array::at(), which throws std::out_of_range. A negative index
    // turns into a huge unsigned number and is refused in the same way.
    const AnswerButtonSlot &at(int index) const { return m_slots.at(std::size_t(index)); }
    // Gives direct write access that bypasses assign(), so nothing reports the change; code that
    // writes through it has to announce the change itself.
    AnswerButtonSlot &operator[](int index) { return m_slots.at(std::size_t(index)); }

    // The setters differ only in the member pointer they pass on. A new field needs its own setter
    // of this form, and a same() overload if its type is neither QString nor qint32.
    bool setId(int index, qint32 value) { return assign(&AnswerButtonSlot::id, index, value); }
    bool setLabel(int index, const QString &value)
    {
        return assign(&AnswerButtonSlot::label, index, value);
    }
    bool setScore(int index, const QString &value)
    {
        // Passing a null string makes the score absent again, and this counts as a change even if
        // the old score was an empty string.
        return assign(&AnswerButtonSlot::score, index, value);
    }
    bool setSkipValue(int index, qint32 value)
    {
        return assign(&AnswerButtonSlot::skipValue, index, value);
    }
    bool setTag(int index, const QString &value)
    {
        return assign(&AnswerButtonSlot::tag, index, value);
    }

    // The first shown slot whose answer id is `id`, or -1.
    int shownIndexOf(qint32 id) const
    {
        // Unchecked access is enough here because the loop stays within 0 and count - 1. When ids
        // repeat, the lowest shown index wins. With ids 4, 9, 9 and slot 1 hidden, looking for 9
        // gives 2. Looking for 0 can find a slot that was never filled, as 0 is the default id and
        // slots start as shown.
        for (int index = 0; index < count; ++index)
            if (m_slots[std::size_t(index)].shown && m_slots[std::size_t(index)].id == id)
                return index;
        return -1;
    }

    // Two sets are equal when all their slots are, by the slot's own comparison.
    friend bool operator==(const AnswerButtonSlots &, const AnswerButtonSlots &) = default;

private:
    // An absent (null) text and an empty one are different inputs.
    static bool same(const QString &a, const QString &b)
    {
        // QString's == alone would call null and "" equal, and a score going from absent to blank
        // would then be dropped as no change. For null against "" the first test is true and the
        // second false, so the result is false and the new value is stored.
        return a == b && a.isNull() == b.isNull();
    }
    static bool same(qint32 a, qint32 b) { return a == b; }
    // One body serves all the fields: the member pointer names the field, and its type picks the
    // matching same() overload.
    template <typename T> bool assign(T AnswerButtonSlot::*field, int index, const T &value)
    {
        // The range check happens here, before anything is compared or written, so a bad index
        // leaves the slots untouched.
        T &current = m_slots.at(std::size_t(index)).*field;
        if (same(current, value))
            return false;
        // Reached only for a different value, so returning true means that the slot was really
        // rewritten.
        current = value;
        return true;
    }

    // Held by value, so copying the object copies every slot.
    std::array<AnswerButtonSlot, Count> m_slots;
};

// The Q_PROPERTY accessors of answer slot N (1-based) over an AnswerButtonSlots member; each
// setter emits `changed` when the value changes. The Q_PROPERTY lines stay written out in the
// widget, under their documented names (btn1ID, btn1Label, btn1Score, btn1SkipValue, btn1Tag).
#define POLLEN_ANSWER_SLOT_ACCESSORS(N, slots, changed)                                            \
    qint32 btn##N##ID() const                                                                      \
    {                                                                                              \
        return slots.at(N - 1).id;                                                                 \
    }                                                                                              \
    QString btn##N##Label() const                                                                  \
    {                                                                                              \
        return slots.at(N - 1).label;                                                              \
    }                                                                                              \
    QString btn##N##Score() const                                                                  \
    {                                                                                              \
        return slots.at(N - 1).score;                                                              \
    }                                                                                              \
    qint32 btn##N##SkipValue() const                                                               \
    {                                                                                              \
        return slots.at(N - 1).skipValue;                                                          \
    }                                                                                              \
    QString btn##N##Tag() const                                                                    \
    {                                                                                              \
        return slots.at(N - 1).tag;                                                                \
    }                                                                                              \
    void setBtn##N##ID(qint32 value)                                                               \
    {                                                                                              \
        if (slots.setId(N - 1, value))                                                             \
            emit changed();                                                                        \
    }                                                                                              \
    void setBtn##N##Label(const QString &value)                                                    \
    {                                                                                              \
        if (slots.setLabel(N - 1, value))                                                          \
            emit changed();                                                                        \
    }                                                                                              \
    void setBtn##N##Score(const QString &value)                                                    \
    {                                                                                              \
        if (slots.setScore(N - 1, value))                                                          \
            emit changed();                                                                        \
    }                                                                                              \
    void setBtn##N##SkipValue(qint32 value)                                                        \
    {                                                                                              \
        if (slots.setSkipValue(N - 1, value))                                                      \
            emit changed();                                                                        \
    }                                                                                              \
    void setBtn##N##Tag(const QString &value)                                                      \
    {                                                                                              \
        if (slots.setTag(N - 1, value))                                                            \
            emit changed();                                                                        \
    }
