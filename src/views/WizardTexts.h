#pragma once

#include <QCoreApplication>
#include <QString>

// Titles the set-up wizard shows on its steps: the English source texts, translated where the
// wizard shows them (context "LogIn").
namespace WizardTexts {

inline const QString chooseArea = QStringLiteral(QT_TRANSLATE_NOOP("LogIn", "Choose your area."));
inline const QString chooseProject =
    QStringLiteral(QT_TRANSLATE_NOOP("LogIn", "Choose your project."));
inline const QString chooseProjectIntro =
    QStringLiteral(QT_TRANSLATE_NOOP("LogIn", "Choose your project:"));
inline const QString firstSignIn =
    QStringLiteral(QT_TRANSLATE_NOOP("LogIn", "Select where you'd like this device to be used."));

} // namespace WizardTexts
