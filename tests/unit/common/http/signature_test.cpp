// The code-signature check on programs made by the build (see CMakeLists.txt).
#include "common/http/VerifyCodeSignature.h"

#include <gtest/gtest.h>

namespace {
TEST(VerifyCodeSignatureTest, OnlyOurIntactSignaturePasses)
{
    struct Case { const char* file; int result; };
    const Case cases[] = {
        {"sig_signed.exe", 1},    // signed by this build's certificate
        {"sig_unsigned.exe", 0},
        {"sig_tampered.exe", 0},  // signed by us, then one byte changed
        {"sig_foreign.exe", 0},   // validly signed by another certificate
        {"sig_missing.exe", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VerifyCodeSignature(c.file), c.result) << c.file;
}
}
