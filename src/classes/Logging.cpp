/*
 * Defines the log category that the local store's warnings go through.
 */
#include "Logging.h"

Q_LOGGING_CATEGORY(lcStore, "pollen.db")
