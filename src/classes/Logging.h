#pragma once

#include <QLoggingCategory>

// Warnings of the local store (database, set-up file, storage directory): "pollen.db".
Q_DECLARE_LOGGING_CATEGORY(lcStore)
