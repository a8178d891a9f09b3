/*
 * Runs the program's GoogleTest tests while one ProcessHome lives around them.
 */
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    const support::ProcessHome home;
    return RUN_ALL_TESTS();
}
