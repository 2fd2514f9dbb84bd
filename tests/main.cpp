/*
 * Creates the application object before the tests, whose widgets need it.
 */
#include "platform/application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    TApplication app(argc, argv);
    app.SetTitle("Tessark");
    return RUN_ALL_TESTS();
}
