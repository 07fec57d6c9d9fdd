#pragma once
// The program-wide free routines, one header for the callers that want them
// all; each group lives in a unit of its own.
#include "CommDates.h"
#include "CommDialogs.h"
#include "CommHttp.h"
#include "CommKeyFilter.h"
#include "CommMessages.h"
#include "CommRegistry.h"
#include "CommStatusNames.h"
#include "CommSystem.h"
#include "CommText.h"
#include "CommWait.h"
