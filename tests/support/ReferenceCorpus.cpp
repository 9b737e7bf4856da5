/*
 * Turns the text of the CI variable into fail or skip; only the exact text "true" fails.
 */
#include "tests/support/ReferenceCorpus.h"

MissingCorpus WhenCorpusMissing(const std::string& ci)
{
    return ci == "true" ? MissingCorpus::fail : MissingCorpus::skip;
}
