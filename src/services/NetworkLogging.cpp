/*
 * Defines the logging category through which warnings are filtered by name.
 */
#include "NetworkLogging.h"

Q_LOGGING_CATEGORY(lcNet, "pollen.net")
