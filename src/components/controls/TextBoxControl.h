#pragma once

#include "Control.h"

// A text input. The drawing forwards what the user types through type() (which emits
// changed()) and the keyboard's Enter key through enter() (which emits accepted()). setText()
// is the program's own change and emits neither. `focused` is both ways: the program sets it to
// give the box the input focus (opening the on-screen keyboard) or take it away (closing it),
// and the drawing reports the focus the user gives or takes.
class TextBoxControl : public Control
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Controls belong to their screen")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    Q_PROPERTY(QString prompt READ prompt WRITE setPrompt NOTIFY promptChanged FINAL)
    Q_PROPERTY(KeyboardKind keyboard READ keyboard WRITE setKeyboard NOTIFY keyboardChanged FINAL)
    Q_PROPERTY(bool password READ isPassword WRITE setPassword NOTIFY passwordChanged FINAL)
    // What the on-screen keyboard is asked for: its layout by the kind, no suggestions or
    // automatic capitals where they would get in the way, nothing kept of a password.
    Q_PROPERTY(Qt::InputMethodHints inputHints READ inputHints NOTIFY inputHintsChanged FINAL)
    Q_PROPERTY(bool multiline READ isMultiline WRITE setMultiline NOTIFY multilineChanged FINAL)
    Q_PROPERTY(int maxChars READ maxChars WRITE setMaxChars NOTIFY maxCharsChanged FINAL)
    Q_PROPERTY(bool focused READ hasFocus WRITE setFocused NOTIFY focusedChanged FINAL)
    // Enter in a multi-line box ends the typing (accepted()) instead of adding a line break.
    Q_PROPERTY(
        bool enterAccepts READ enterAccepts WRITE setEnterAccepts NOTIFY enterAcceptsChanged FINAL)

public:
    // Numeric: the digits layout (never the dial pad); its decimal key always types ".".
    // NumbersPreferred: opens on numbers, letters one tap away (house numbers such as "12A").
    enum KeyboardKind
    {
        Ordinary,
        Numeric,
        Email,
        NumbersPreferred
    };
    Q_ENUM(KeyboardKind)

    explicit TextBoxControl(const QString &name, QObject *parent = nullptr);

    QString text() const { return m_text; }
    QString prompt() const { return m_prompt; }
    KeyboardKind keyboard() const { return m_keyboard; }
    bool isPassword() const { return m_password; }
    Qt::InputMethodHints inputHints() const;
    bool isMultiline() const { return m_multiline; }
    int maxChars() const { return m_maxChars; }
    bool hasFocus() const { return m_focused; }
    bool enterAccepts() const { return m_enterAccepts; }

    void setText(const QString &text);
    void setPrompt(const QString &prompt);
    void setKeyboard(KeyboardKind keyboard);
    void setPassword(bool password);
    void setMultiline(bool multiline);
    void setMaxChars(int maxChars);
    Q_INVOKABLE void setFocused(bool focused);
    void setEnterAccepts(bool enterAccepts);

    // The user's typing: sets the text and emits changed(). A numeric box takes "," as the
    // decimal point, whatever the device's language gives its keyboard, so that removing
    // commas from an answer can never turn 12,5 into 125.
    Q_INVOKABLE void type(const QString &text);
    // The keyboard's Enter (Done/Go) key.
    Q_INVOKABLE void enter();

signals:
    void changed();
    void accepted();
    void textChanged();
    void promptChanged();
    void keyboardChanged();
    void passwordChanged();
    void inputHintsChanged();
    void multilineChanged();
    void maxCharsChanged();
    void focusedChanged();
    void enterAcceptsChanged();

private:
    QString m_text;
    QString m_prompt;
    KeyboardKind m_keyboard = Ordinary;
    bool m_password = false;
    bool m_multiline = false;
    int m_maxChars = 0; // 0: no limit
    bool m_focused = false;
    bool m_enterAccepts = false;
};
