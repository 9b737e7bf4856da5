// A missing reference corpus fails a CI run and is skipped elsewhere.
#include "tests/support/ReferenceCorpus.h"

#include <gtest/gtest.h>

TEST(ReferenceCorpus, MissingFailsOnlyInCi)
{
    const struct {
        const char* ci;
        MissingCorpus expected;
    } cases[] = {
        {"true", MissingCorpus::fail},
        {"", MissingCorpus::skip},
        {"false", MissingCorpus::skip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ci);
        EXPECT_EQ(WhenCorpusMissing(c.ci), c.expected);
    }
}
