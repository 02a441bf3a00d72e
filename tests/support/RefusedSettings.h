#pragma once

#include "services/Settings.h"

#include <QUrl>

// Settings whose web service hosts refuse every connection at once (a closed port on loopback):
// sends are stored, update checks fail, and nothing leaves the machine.
inline Settings refusedSettings()
{
    Settings settings;
    settings.apiHost = QUrl(QStringLiteral("https://127.0.0.1:1"));
    settings.secondHost = settings.apiHost;
    return settings;
}
