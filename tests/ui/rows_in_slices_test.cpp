// A list whose rows below the first screenful are built after the first frame: the first frame
// must show a full screenful, every row must come in order without any input, input must bring
// the rest at once, and a screen closed meanwhile must take its waiting rows with it.
#include <memory>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "support/rows_built.h"
#include "ui/kit/screen_parts.h"
#include "ui/screens/rows_in_slices.h"

namespace bodro {
namespace {

constexpr int ROWS = 60;
constexpr int ROW_HEIGHT = 40;
constexpr int HOST_HEIGHT = 600;

class RowsInSlicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = std::make_unique<QWidget>();
        host_->resize(400, HOST_HEIGHT);
        host_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
    }

    // A screen filling the host with a scrolling list of ROWS rows, "0" to "59".
    QWidget* open_screen(QWidget* parent) {
        auto* screen = new QWidget(parent);
        if (parent) screen->resize(parent->size());
        auto* column = new QVBoxLayout(screen);
        ScrollBody body = make_scroll_body();
        column->addWidget(body.area);
        list_ = body.list;
        rows_ = new RowsInSlices(screen, list_);
        for (int i = 0; i < ROWS; ++i)
            rows_->add([i] {
                auto* row = new QLabel(QString::number(i));
                row->setFixedHeight(ROW_HEIGHT);
                return row;
            });
        screen->show();
        return screen;
    }

    QStringList texts() const {
        QStringList out;
        for (int i = 0; i < list_->count(); ++i)
            if (auto* label = qobject_cast<QLabel*>(list_->itemAt(i)->widget())) out << label->text();
        return out;
    }

    static QStringList all_rows() {
        QStringList out;
        for (int i = 0; i < ROWS; ++i) out << QString::number(i);
        return out;
    }

    std::unique_ptr<QWidget> host_;
    QVBoxLayout* list_ = nullptr;
    RowsInSlices* rows_ = nullptr;
};

TEST_F(RowsInSlicesTest, FirstScreenfulAtOnceTheRestInOrderWithoutInput) {
    QWidget* screen = open_screen(host_.get());
    const int built = list_->count();
    EXPECT_LT(built, ROWS) << "every row was built before the first frame";
    // The rows with their gaps cover the whole host, taller than the list's viewport.
    EXPECT_GE(built * (ROW_HEIGHT + list_->spacing()), HOST_HEIGHT) << "the first frame would show a gap below the rows";
    EXPECT_EQ(RowsInSlices::waiting_in(screen), rows_);

    testing::wait_for_rows(screen);
    EXPECT_EQ(texts(), all_rows());
    for (int i = 0; i < list_->count(); ++i) EXPECT_TRUE(list_->itemAt(i)->widget()->isVisible()) << i;
}

TEST_F(RowsInSlicesTest, InputBringsEveryRowAtOnce) {
    const struct {
        const char* name;
        std::function<void(QWidget*)> input;
    } cases[] = {
        {"a key (Tab to the next row)",
         [](QWidget* screen) { QTest::keyClick(screen->window()->windowHandle(), Qt::Key_Tab); }},
        {"a press", [](QWidget* screen) { QTest::mouseClick(screen->window()->windowHandle(), Qt::LeftButton); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* screen = open_screen(host_.get());
        ASSERT_NE(RowsInSlices::waiting_in(screen), nullptr);
        c.input(screen);
        EXPECT_EQ(RowsInSlices::waiting_in(screen), nullptr);
        EXPECT_EQ(texts(), all_rows());
        for (int i = 0; i < list_->count(); ++i) EXPECT_TRUE(list_->itemAt(i)->widget()->isVisible()) << i;
        delete screen;
    }
}

TEST_F(RowsInSlicesTest, ScreenClosedWhileRowsWaitTakesThemAlong) {
    QPointer<QWidget> screen = open_screen(host_.get());
    ASSERT_NE(RowsInSlices::waiting_in(screen), nullptr);
    // Painted, so that its slices are due, and then gone as a switch deletes it.
    screen->repaint();
    screen->deleteLater();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(screen.isNull());
    // No slice may run after it, nor its input watch see the key.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QTest::keyClick(host_->windowHandle(), Qt::Key_Tab);
}

TEST_F(RowsInSlicesTest, WithoutAHostEveryRowIsBuiltAtOnce) {
    // A screen built on its own, as a test or a picture may: no screenful to measure against.
    std::unique_ptr<QWidget> screen(open_screen(nullptr));
    EXPECT_EQ(RowsInSlices::waiting_in(screen.get()), nullptr);
    EXPECT_EQ(texts(), all_rows());
}

}  // namespace
}  // namespace bodro
