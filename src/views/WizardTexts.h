#pragma once

#include <QString>

// Titles the set-up wizard shows on its steps.
namespace WizardTexts {

inline const QString chooseArea = QStringLiteral("Choose your area.");
inline const QString chooseProject = QStringLiteral("Choose your project.");
inline const QString chooseProjectIntro = QStringLiteral("Choose your project:");
inline const QString firstSignIn =
    QStringLiteral("Select where you'd like this device to be used.");

} // namespace WizardTexts
