/*
 * Checks that TBrixoBusyScope objects raise and lower the busy count of a TBrixoCustomForm, also
 * when an exception unwinds nested scopes or when the form is destroyed first, and that a form's
 * close work runs only once however often it is asked for.
 */
#include "shared/widgets/BrixoCustomForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Counts the FormClose calls so the test can see how often the close work ran.
class CountingForm : public TBrixoCustomForm {
public:
    int closeWork = 0;

protected:
    void FormClose() override { ++closeWork; }
};

TEST(BusyScope, NestedScopesKeepTheFormBusyUntilTheLastEnds)
{
    CountingForm form;
    EXPECT_FALSE(form.Busy());
    {
        TBrixoBusyScope serverCall(form);
        {
            TBrixoBusyScope pageRequest(form);
            EXPECT_EQ(form.BusyCount(), 2);
        }
        EXPECT_TRUE(form.Busy());
    }
    EXPECT_FALSE(form.Busy());
    EXPECT_EQ(form.BusyCount(), 0);
}

TEST(BusyScope, AnExceptionThroughNestedScopesLeavesTheFormIdle)
{
    CountingForm form;
    const auto nestedFailure = [&form] {
        TBrixoBusyScope outer(form);
        TBrixoBusyScope inner(form);
        throw std::runtime_error("server down");
    };
    EXPECT_THROW(nestedFailure(), std::runtime_error);
    EXPECT_FALSE(form.Busy());
    // A later call starts from zero, not from a count left behind.
    TBrixoBusyScope again(form);
    EXPECT_EQ(form.BusyCount(), 1);
}

TEST(BusyScope, OutlivingItsFormIsHarmless)
{
    auto form = std::make_unique<CountingForm>();
    auto scope = std::make_unique<TBrixoBusyScope>(*form);
    form.reset();
    // The test passes if it gets this far without a crash.
    scope.reset(); // must not touch the freed form
    SUCCEED();
}

TEST(CustomForm, CloseWorkRunsOnce)
{
    CountingForm form;
    form.RunCloseWork();
    form.RunCloseWork();
    EXPECT_EQ(form.closeWork, 1);
    EXPECT_TRUE(form.CloseWorkDone());
}

} // namespace
