#pragma once
// The program-wide free routines, one header for the callers that want them
// all; each group lives in a unit of its own.
#include "shared/text/CommDates.h"
#include "shared/text/CommHttp.h"
#include "shared/text/CommMessages.h"
#include "shared/text/CommRegistry.h"
#include "shared/text/CommStatusNames.h"
#include "shared/text/CommSystem.h"
#include "shared/text/CommText.h"
#include "shared/text/CommWait.h"
#include "shared/widgets/CommDialogs.h"
#include "shared/widgets/CommKeyFilter.h"
