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
// The line under the title wherever no step gives one of its own.
inline const QString opening =
    QStringLiteral(QT_TRANSLATE_NOOP("LogIn", "Set this device up for your survey."));
inline const QString firstSignIn =
    QStringLiteral(QT_TRANSLATE_NOOP("LogIn", "Select where you'd like this device to be used."));

inline const QString severalAreas =
    QStringLiteral(QT_TRANSLATE_NOOP("LogIn", "You can choose more than one area."));

} // namespace WizardTexts
