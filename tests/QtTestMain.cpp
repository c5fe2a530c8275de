/*
 * Runs the linked GoogleTest cases under one application object, offscreen unless QT_QPA_PLATFORM
 * is already set.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "widgets/Application.h"

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    TApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
