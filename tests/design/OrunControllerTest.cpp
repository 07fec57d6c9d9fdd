/*
 * Fails to build unless the controller still offers NeedsShortCode as a member.
 */
#include "OrunController.h"

#include <gtest/gtest.h>

TEST(OrunShortCodeRule, NeedsShortCodeCompiles)
{
    (void)&TOrunController::NeedsShortCode;
}
