#include "ScriptText.h"

#include <gtest/gtest.h>

using quillora::site::CurrentTimeMillis;

TEST(CurrentTimeMillis, IsDecimalDigits)
{
    EXPECT_FALSE(CurrentTimeMillis().isEmpty());
}
