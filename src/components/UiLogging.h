#pragma once

#include <QLoggingCategory>

// Warnings of the screens, widgets and their drawings.
Q_DECLARE_LOGGING_CATEGORY(lcUi)
