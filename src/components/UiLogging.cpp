/*
 * Defines the lcUi logging category, which filter rules address as pollen.ui.
 */
#include "UiLogging.h"

Q_LOGGING_CATEGORY(lcUi, "pollen.ui")
