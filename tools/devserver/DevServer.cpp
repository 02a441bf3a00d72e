#include "DevServer.h"
