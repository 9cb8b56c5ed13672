#include <QCoreApplication>
#include <gtest/gtest.h>

// Tests run inside a QCoreApplication so that timers and signals behave as in the game.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
