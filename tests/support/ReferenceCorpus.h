// What a test does when the shared reference corpus is not where the build looked for it:
// on a developer's machine it is skipped, but in a CI run (CI=true) it fails, or a run
// that lost the corpus would pass while checking nothing of it.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "tests/support/TestFiles.h"

enum class MissingCorpus { skip, fail };

// What a missing corpus means where the variable CI holds `ci` ("" when it is not set).
MissingCorpus WhenCorpusMissing(const std::string& ci);

// In a test body: ends the test unless `present`, skipped or failed as above.
#define KVL_NEED_CORPUS(present, what)                                                   \
    do {                                                                                 \
        if (!(present)) {                                                                \
            if (WhenCorpusMissing(Env("CI")) == MissingCorpus::fail)                     \
                FAIL() << (what) << " is missing, and a CI run must read it";            \
            GTEST_SKIP() << (what) << " is not on this machine";                         \
        }                                                                                \
    } while (false)
