#pragma once

#include <QLoggingCategory>

// Warnings of the web service clients: "pollen.net". Never given a password, key, secret or a
// URL or body that carries them.
Q_DECLARE_LOGGING_CATEGORY(lcNet)
