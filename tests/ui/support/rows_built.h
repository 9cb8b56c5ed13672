#pragma once
// A screen as the player finds it a moment after it opened: the rows below its first screenful,
// built in idle slices after the first frame, all there.
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "ui/screens/rows_in_slices.h"

namespace bodro::testing {

// Runs the event loop until the screen has no row waiting; rows that never come are a fault.
inline void wait_for_rows(const QWidget* screen) {
    if (!RowsInSlices::waiting_in(screen)) return;
    EXPECT_TRUE(QTest::qWaitFor([screen] { return !RowsInSlices::waiting_in(screen); }, 5000))
        << "rows still waiting after the first frames";
}

}  // namespace bodro::testing
