/*
 * Implements the state behind the named controls and the shared on-screen keyboard object. Setters
 * pass the field, the new value and a lambda that emits the change signal to assignField(). User
 * actions enter through tap(), type(), enter() and tapRow(), which check first that the control
 * accepts input and then emit a signal of their own, so listeners can tell a user's action from a
 * change made by code. Keyboard is a single instance that enter() reaches through the static
 * dismiss().
 */
#include "ButtonControl.h"
#include "Control.h"
#include "GroupControl.h"
#include "Keyboard.h"
#include "LabelControl.h"
#include "ListControl.h"
#include "ProgressBarControl.h"
#include "TextBoxControl.h"
#include "valueObjects/AssignField.h"

#include <algorithm>
#include <QGuiApplication>
#include <QInputMethod>
#include <QQmlEngine>

Control::Control(const QString &name, QObject *parent) : QObject(parent)
{
    setObjectName(name);
}

void Control::setVisible(bool visible)
{
    assignField(m_visible, visible, [this] { emit visibleChanged(); });
}
void Control::setEnabled(bool enabled)
{
    assignField(m_enabled, enabled, [this] { emit enabledChanged(); });
}
void Control::setOpacity(qreal opacity)
{
    assignField(m_opacity, opacity, [this] { emit opacityChanged(); });
}

// The skin is set directly in the initialiser, so construction emits no skinChanged().
ButtonControl::ButtonControl(const QString &name, const QString &skin, QObject *parent)
    : Control(name, parent), m_skin(skin)
{
}

void ButtonControl::setText(const QString &text)
{
    assignField(m_text, text, [this] { emit textChanged(); });
}
void ButtonControl::setSkin(const QString &skin)
{
    assignField(m_skin, skin, [this] { emit skinChanged(); });
}
void ButtonControl::setIconCode(const QString &iconCode)
{
    assignField(m_iconCode, iconCode, [this] { emit iconCodeChanged(); });
}
void ButtonControl::tap()
{
    if (isVisible() && isEnabled())
        emit clicked();
}

LabelControl::LabelControl(const QString &name, QObject *parent) : Control(name, parent) {}

void LabelControl::setText(const QString &text)
{
    assignField(m_text, text, [this] { emit textChanged(); });
}
void LabelControl::setSource(const QString &source)
{
    assignField(m_source, source, [this] { emit sourceChanged(); });
}
void LabelControl::tap()
{
    if (isVisible() && isEnabled())
        emit clicked();
}

GroupControl::GroupControl(const QString &name, QObject *parent) : Control(name, parent) {}

void GroupControl::setExpanded(bool expanded)
{
    assignField(m_expanded, expanded, [this] { emit expandedChanged(); });
}
void GroupControl::tap()
{
    if (isVisible() && isEnabled())
        emit clicked();
}

TextBoxControl::TextBoxControl(const QString &name, QObject *parent) : Control(name, parent) {}

void TextBoxControl::setText(const QString &text)
{
    assignField(m_text, text, [this] { emit textChanged(); });
}
void TextBoxControl::setPrompt(const QString &prompt)
{
    assignField(m_prompt, prompt, [this] { emit promptChanged(); });
}
// The input hints are computed from the keyboard kind and the password flag, so both setters also
// announce inputHintsChanged(); without it a binding to the hints would keep the old ones.
void TextBoxControl::setKeyboard(KeyboardKind keyboard)
{
    assignField(m_keyboard, keyboard, [this] {
        emit keyboardChanged();
        emit inputHintsChanged();
    });
}
void TextBoxControl::setPassword(bool password)
{
    assignField(m_password, password, [this] {
        emit passwordChanged();
        emit inputHintsChanged();
    });
}
Qt::InputMethodHints TextBoxControl::inputHints() const
{
    Qt::InputMethodHints hints = Qt::ImhNone;
    switch (m_keyboard) {
    case Numeric:
        hints |= Qt::ImhDigitsOnly;
        break;
    case NumbersPreferred:
        hints |= Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText;
        break;
    case Email:
        hints |= Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText;
        break;
    case Ordinary:
        break;
    }
    // Password hints are added to those of the keyboard kind: a Numeric password field still asks
    // for digits only, and its text is hidden as well.
    if (m_password)
        hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                 Qt::ImhNoAutoUppercase;
    return hints;
}
void TextBoxControl::setMultiline(bool multiline)
{
    assignField(m_multiline, multiline, [this] { emit multilineChanged(); });
}
void TextBoxControl::setMaxChars(int maxChars)
{
    assignField(m_maxChars, maxChars, [this] { emit maxCharsChanged(); });
}
void TextBoxControl::setFocused(bool focused)
{
    assignField(m_focused, focused, [this] { emit focusedChanged(); });
}
void TextBoxControl::setEnterAccepts(bool enterAccepts)
{
    assignField(m_enterAccepts, enterAccepts, [this] { emit enterAcceptsChanged(); });
}
// Takes the field's whole new text, not just the added characters. changed() is emitted even if
// the cut text equals the old one, whereas setText() called from code does not emit it.
void TextBoxControl::type(const QString &text)
{
    if (!isEnabled())
        return;
    // A limit of 0 or less means no limit. The comma replacement below swaps one character for
    // one, so the text stays within the limit: "2,5" becomes "2.5".
    QString typed = m_maxChars > 0 ? text.left(m_maxChars) : text;
    if (m_keyboard == Numeric)
        typed.replace(QLatin1Char(','), QLatin1Char('.'));
    setText(typed);
    emit changed();
}
void TextBoxControl::enter()
{
    if (!isEnabled())
        return;
    // Enter in a one-line field is done with typing: the keyboard goes before the field's
    // own action, which may move the focus on to the next field.
    if (!m_multiline)
        Keyboard::dismiss();
    emit accepted();
}

ListControl::ListControl(const QString &name, QObject *parent) : Control(name, parent) {}

void ListControl::setLabels(const QStringList &labels, const QList<int> &notices)
{
    // Indices refer to the old rows, so the selection is dropped even when the same labels are set
    // again. This happens before the labels change, so no old index is left to point into the new
    // list.
    if (!m_selected.isEmpty()) {
        m_selected.clear();
        emit selectedIndicesChanged();
    }
    if (labels == m_labels && notices == m_notices)
        return;
    m_labels = labels;
    m_notices = notices;
    emit labelsChanged();
}

// Keeps the given order while dropping duplicates and indices out of range. With three rows, {2,
// 5, 2, 0} becomes {2, 0}, or just {2} in single selection.
void ListControl::setSelectedIndices(const QList<int> &indices)
{
    QList<int> valid;
    for (int index : indices)
        if (index >= 0 && index < count() && !valid.contains(index))
            valid.append(index);
    if (!m_multiple && valid.size() > 1)
        valid.resize(1);
    assignField(m_selected, valid, [this] { emit selectedIndicesChanged(); });
}

void ListControl::setMultipleSelection(bool multiple)
{
    assignField(m_multiple, multiple, [this] { emit multipleSelectionChanged(); });
    // Leaving multiple selection keeps the entry that was selected first, not the topmost row: {4,
    // 1} becomes {4}.
    if (!m_multiple && m_selected.size() > 1)
        setSelectedIndices({m_selected.first()});
}

// In multiple selection a tap toggles the row; in single selection it selects the row, and a
// second tap leaves it selected. rowTapped() follows every accepted tap, selectionChanged() only
// one that altered the selection.
void ListControl::tapRow(int index)
{
    if (!isEnabled() || index < 0 || index >= count())
        return;
    QList<int> next;
    if (m_multiple) {
        next = m_selected;
        if (next.contains(index))
            next.removeAll(index);
        else
            next.append(index);
    } else {
        next = {index};
    }
    // Compared before setSelectedIndices() overwrites m_selected; afterwards the two lists would
    // always match.
    const bool same = next == m_selected;
    setSelectedIndices(next);
    if (!same)
        emit selectionChanged();
    emit rowTapped(index);
}

ProgressBarControl::ProgressBarControl(const QString &name, QObject *parent) : Control(name, parent)
{
}

void ProgressBarControl::setValue(int value)
{
    assignField(m_value, value, [this] { emit valueChanged(); });
}
void ProgressBarControl::setMaximum(int maximum)
{
    assignField(m_maximum, maximum, [this] { emit maximumChanged(); });
}
void ProgressBarControl::setProgress(int value, int maximum)
{
    // The maximum goes first, so a listener to valueChanged() reads the new value against its own
    // maximum.
    setMaximum(maximum);
    setValue(value);
}
void ProgressBarControl::setText(const QString &text)
{
    assignField(m_text, text, [this] { emit textChanged(); });
}

namespace {

// The platform's input method, when the application is a GUI one: qGuiApp alone is not null
// under a plain QCoreApplication (as in GUI-less tests), so the type is checked.
QInputMethod *inputMethod()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance())
               ? QGuiApplication::inputMethod()
               : nullptr;
}

} // namespace

Keyboard::Keyboard(QObject *parent) : QObject(parent)
{
    // The link to the platform is made only here, so the first instance() call has to come after
    // the QGuiApplication exists for openChanged() to follow the keyboard.
    if (QInputMethod *method = inputMethod())
        connect(method, &QInputMethod::visibleChanged, this, &Keyboard::openChanged);
}

bool Keyboard::isOpen() const
{
    const QInputMethod *method = inputMethod();
    return method && method->isVisible();
}

Keyboard *Keyboard::instance()
{
    // Created on first use without a parent; later calls return the same object.
    static Keyboard *keyboard = new Keyboard;
    return keyboard;
}

Keyboard *Keyboard::create(QQmlEngine *, QJSEngine *)
{
    // The QML engine may otherwise take ownership of an object handed to it and delete it while
    // C++ still uses the pointer.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

void Keyboard::dismiss()
{
    Keyboard *keyboard = instance();
    // Counted before the signal, so a slot that reads the count already sees this request
    // included.
    ++keyboard->m_dismissCount;
    emit keyboard->dismissRequested();
}
