// The kit's overlays on real parents: toasts and their timelines, the confirmation, the one-time
// hint across restarts, the empty state and the screen toast.
#include <memory>

#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include "services/data_dir.h"
#include "services/services.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/screen_toast.h"
#include "ui/kit/ui_theme.h"

namespace bodro {
namespace {

class KitOverlays : public ::testing::Test {
protected:
    void SetUp() override {
        UiTheme::set_mode(true);
        UiTheme::set_content_scale(1.0);
        root = std::make_unique<QWidget>();
        root->resize(720, 1280);
        root->show();
    }
    void TearDown() override { UiTheme::set_mode(true); }

    // A big button under everything, to see whether a tap gets through an overlay.
    KitButton* add_button_beneath(int* taps) {
        KitButton* b = kit::button("под слоем");
        b->setParent(root.get());
        b->setGeometry(root->rect());
        b->show();
        b->lower();
        QObject::connect(b, &QAbstractButton::clicked, [taps] { ++*taps; });
        return b;
    }

    template <class T = QWidget>
    QList<T*> overlays(const char* name) const {
        QList<T*> out;
        for (T* w : root->findChildren<T*>(name, Qt::FindDirectChildrenOnly))
            if (w->isVisible()) out.append(w);
        return out;
    }

    std::unique_ptr<QWidget> root;
};

// Counts the presses that reach a widget itself (as the map's camera would see them).
class PressCounter : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) ++presses;
        return false;
    }
};

// A tap delivered the way the player's is: to whatever widget lies under the point.
void tap(QWidget* top, QPoint at) {
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Along the bottom, 16 in from the sides, the bottom edge 24 above the parent's; at least from 90
// above the bottom (the bar's 40 plus the panel's margins may make it a little taller).
void expect_toast_place(const QWidget* toast, QSize parent) {
    const QRect g = toast->geometry();
    EXPECT_EQ(g.left(), 16);
    EXPECT_EQ(g.width(), parent.width() - 32);
    EXPECT_EQ(g.bottom() + 1, parent.height() - 24);
    EXPECT_GE(g.height(), 66);
    EXPECT_LE(g.height(), 80);
}

KitButton* button_with_text(QWidget* in, const QString& text) {
    for (KitButton* b : in->findChildren<KitButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

TEST_F(KitOverlays, ToastKindPicksTheBarColour) {
    struct Case {
        const char* kind;
        const QColor* colour;
    };
    const Case cases[] = {{"info", &UiTheme::COL_INFO},
                          {"success", &UiTheme::COL_GOOD},
                          {"warn", &UiTheme::COL_WARN},
                          {"error", &UiTheme::COL_BAD},
                          {"нечто", &UiTheme::COL_INFO},
                          {"", &UiTheme::COL_INFO}};
    for (const Case& c : cases) {
        kit::toast(root.get(), "Сохранено", c.kind);
        QWidget* toast = overlays("KitToast").last();
        auto* bar = toast->findChild<QWidget*>("ToastBar");
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->palette().color(QPalette::Window), *c.colour) << c.kind;
        EXPECT_GE(bar->height(), 40);
        EXPECT_EQ(bar->width(), 4);
    }
}

TEST_F(KitOverlays, ToastSitsAtTheBottomLetsTapsThroughAndFollowsItsParent) {
    int taps = 0;
    add_button_beneath(&taps);
    kit::toast(root.get(), "Готово");
    QWidget* toast = overlays("KitToast").value(0);
    ASSERT_NE(toast, nullptr);
    expect_toast_place(toast, root->size());
    auto* label = toast->findChild<QLabel*>();
    EXPECT_EQ(label->text(), "Готово");
    EXPECT_DOUBLE_EQ(UiTheme::font_pixels(label->font()), 15.0);

    tap(root.get(), toast->geometry().center());
    EXPECT_EQ(taps, 1) << "a toast never blocks the screen";

    root->resize(400, 800);
    expect_toast_place(toast, root->size());

    // A long text grows the toast upwards; its bottom edge stays put and nothing is cut off.
    kit::toast(root.get(), QString("очень длинное сообщение ").repeated(12));
    QWidget* tall = overlays("KitToast").last();
    EXPECT_GT(tall->height(), 80);
    EXPECT_EQ(tall->geometry().bottom() + 1, 800 - 24);
    auto* tall_label = tall->findChild<QLabel*>();
    EXPECT_GE(tall_label->height(), tall_label->heightForWidth(tall_label->width()));
}

TEST_F(KitOverlays, NewestToastReplacesTheShownOneAndRunsItsOwnTimeline) {
    // Removal times are taken when they happen, so a loaded machine can only make them later,
    // never make the test race the clock.
    QElapsedTimer clock;
    clock.start();
    qint64 first_gone_ms = -1, second_gone_ms = -1;
    kit::toast(root.get(), "первый");
    QPointer<QWidget> first = overlays("KitToast").value(0);
    ASSERT_TRUE(first);
    QObject::connect(first, &QObject::destroyed, [&] { first_gone_ms = clock.elapsed(); });
    const QRect place = first->geometry();
    // Long enough that the first toast's remaining time differs from a fresh one's, short enough
    // that a loaded machine does not let it run out before the second comes.
    QTest::qWait(300);
    ASSERT_TRUE(first) << "the machine stalled for the whole first toast";
    const qint64 second_start_ms = clock.elapsed();
    kit::toast(root.get(), "второй");
    const qint64 second_shown_ms = clock.elapsed();
    // Quick messages do not pile up: the newest replaces the one shown, in its place.
    EXPECT_TRUE(first.isNull());
    ASSERT_EQ(overlays("KitToast").size(), 1);
    QPointer<QWidget> second = overlays("KitToast").value(0);
    ASSERT_TRUE(second);
    QObject::connect(second, &QObject::destroyed, [&] { second_gone_ms = clock.elapsed(); });
    EXPECT_EQ(second->geometry(), place);

    // A toast whose parent goes first must not fire into a deleted widget later.
    auto gone = std::make_unique<QWidget>();
    gone->resize(300, 300);
    kit::toast(gone.get(), "исчезну");
    gone.reset();

    ASSERT_TRUE(QTest::qWaitFor([&] { return second.isNull(); }, 8000));
    EXPECT_LE(first_gone_ms, second_shown_ms) << "gone when the next came, not at the end of its time";
    EXPECT_GE(second_gone_ms - second_start_ms, 3400 - 20) << "shown 3.0 s, then a 0.4 s fade";
}

TEST_F(KitOverlays, ConfirmationSwallowsTapsAndCancelReportsNothing) {
    int beneath = 0;
    add_button_beneath(&beneath);
    int confirmed = 0;
    kit::confirm(root.get(), "Покупка точки", "ул. Ленина, 1\nЦена: 5000 ₽", "Купить", [&] { ++confirmed; });
    QWidget* dim = overlays("KitConfirm").value(0);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->geometry(), root->rect());
    auto* panel = dim->findChild<KitPanel*>("ConfirmPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_GE(panel->width(), 340);
    EXPECT_EQ(panel->box().radius, 16);
    EXPECT_LT(panel->geometry().top(), root->height() / 2);
    EXPECT_GT(panel->geometry().bottom(), root->height() / 2);

    // Taps on the dimmed area: nothing beneath, not even the screen itself, nothing called, still open.
    PressCounter screen_presses;
    root->installEventFilter(&screen_presses);
    for (QPoint at : {QPoint(5, 5), QPoint(360, 1270), QPoint(700, 640)}) tap(root.get(), at);
    root->removeEventFilter(&screen_presses);
    EXPECT_EQ(screen_presses.presses, 0);
    EXPECT_EQ(beneath, 0);
    EXPECT_EQ(confirmed, 0);
    ASSERT_EQ(overlays("KitConfirm").size(), 1);

    root->resize(500, 900);
    EXPECT_EQ(dim->geometry(), QRect(0, 0, 500, 900));

    QPointer<QWidget> guard(dim);
    QTest::mouseClick(button_with_text(dim, "Отмена"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
    EXPECT_EQ(confirmed, 0);
    EXPECT_EQ(beneath, 0);
}

TEST_F(KitOverlays, ConfirmingCallsBackOnceAndCloses) {
    int confirmed = 0;
    kit::confirm(root.get(), "Сброс", "Точно?", "Сбросить", [&] { ++confirmed; });
    QPointer<QWidget> dim = overlays("KitConfirm").value(0);
    KitButton* ok = button_with_text(dim, "Сбросить");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->look().normal.border_c, UiTheme::COL_BAD);
    QTest::mouseClick(ok, Qt::LeftButton);
    QTest::mouseClick(ok, Qt::LeftButton);  // a second tap before the dialog is gone
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(dim);
}

TEST_F(KitOverlays, HintIsShownUntilAcknowledgedAndThenNeverAgainAcrossRestarts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    set_data_dir(dir.path());
    const QString text = "Банк: вклад приносит +0,1% в день.";
    {
        Services s;
        kit::hint(root.get(), s.game, "bank", text);
        QWidget* hint = overlays("KitHint").value(0);
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->findChild<QLabel*>()->text(), "💡 " + text);
        EXPECT_EQ(hint->geometry().topLeft(), QPoint(8, 8));
        EXPECT_EQ(hint->width(), 720 - 16);
        // Left without "Понятно": the screen goes, the hint stays unseen.
        delete hint;
        EXPECT_FALSE(s.game.hint_seen("bank"));
    }
    {
        Services s;  // a restart
        int beneath = 0;
        add_button_beneath(&beneath);
        kit::hint(root.get(), s.game, "bank", text);
        QPointer<QWidget> hint = overlays("KitHint").value(0);
        ASSERT_TRUE(hint) << "not acknowledged, so offered again";
        tap(root.get(), hint->geometry().center() + QPoint(0, -hint->height() / 4));
        EXPECT_EQ(beneath, 0) << "the hint takes taps over its own area";
        QTest::mouseClick(button_with_text(hint, "Понятно"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(hint);
        EXPECT_TRUE(s.game.hint_seen("bank"));
    }
    {
        Services s;  // another restart: remembered by the settings file
        const int before = root->children().size();
        kit::hint(root.get(), s.game, "bank", text);
        EXPECT_EQ(root->children().size(), before);
        kit::hint(root.get(), s.game, "map", "Карта");
        EXPECT_EQ(overlays("KitHint").size(), 1) << "other ids are still offered";
    }
}

TEST_F(KitOverlays, EmptyStateShowsItsButtonOnlyWithLabelAndAction) {
    struct Case {
        const char* label;
        bool action;
        bool button;
    };
    const Case cases[] = {{"", false, false}, {"Нанять", false, false}, {"", true, false}, {"Нанять", true, true}};
    for (const Case& c : cases) {
        int called = 0;
        std::function<void()> action;
        if (c.action) action = [&called] { ++called; };
        kit::empty_state(root.get(), "👥", "Пока никого", "Наймите первого сотрудника", c.label, action);
        QWidget* block = overlays("KitEmptyState").last();
        const auto buttons = block->findChildren<KitButton*>();
        EXPECT_EQ(buttons.size(), c.button ? 1 : 0) << "label '" << c.label << "', action " << c.action;
        EXPECT_EQ(block->findChildren<QLabel*>().size(), 3);
        EXPECT_GE(block->width(), 300);
        EXPECT_NEAR(block->geometry().center().x(), 360, 1);
        if (c.button) {
            QTest::mouseClick(buttons[0], Qt::LeftButton);
            EXPECT_EQ(called, 1);
        }
        delete block;
    }
}

TEST_F(KitOverlays, ScreenToastFamilyTakesItsLookFromTheTable) {
    struct Case {
        const ScreenToastStyle* style;
        int font_size;
        const QColor* colour;
        int top;
        double hold;
        double fade;
    };
    const Case cases[] = {
        {&ScreenToastStyle::MAP, 18, &UiTheme::COL_ACCENT, 140, 1.4, 0.5},
        {&ScreenToastStyle::MACHINE_CARD, 16, &UiTheme::COL_ACCENT, 120, 1.5, 0.5},
        {&ScreenToastStyle::RESEARCH, 16, &UiTheme::COL_ACCENT, 140, 1.4, 0.5},
        {&ScreenToastStyle::SERVICES, 18, &UiTheme::COL_ACCENT, 140, 1.4, 0.5},
        {&ScreenToastStyle::SETTINGS, 18, &UiTheme::COL_GOOD, 120, 1.2, 0.4},
    };
    UiTheme::set_mode(false);  // the colour is read when shown
    for (const Case& c : cases) {
        EXPECT_EQ(c.style->hold_seconds, c.hold);
        EXPECT_EQ(c.style->fade_seconds, c.fade);
        screen_toast(root.get(), *c.style, "+500 ₽");
        auto* label = qobject_cast<QLabel*>(overlays("ScreenToast").last());
        ASSERT_NE(label, nullptr);
        EXPECT_DOUBLE_EQ(UiTheme::font_pixels(label->font()), c.font_size);
        // Over a panel of its own colour (the card) the toast stands on the text colour instead.
        const QColor ink = c.style->inverse ? UiTheme::readable_on(*c.colour, UiTheme::COL_TEXT) : *c.colour;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), ink);
        if (c.style->inverse) EXPECT_GE(UiTheme::contrast(ink, UiTheme::COL_TEXT), UiTheme::MIN_CONTRAST);
        EXPECT_EQ(c.style->inverse, c.style == &ScreenToastStyle::MACHINE_CARD);
        EXPECT_EQ(label->geometry().top(), c.top);
        // As wide as its text on its own backing, centred.
        EXPECT_LE(label->width(), 720 - 32);
        EXPECT_NEAR(label->geometry().center().x(), 360, 1);
        EXPECT_TRUE(label->testAttribute(Qt::WA_TransparentForMouseEvents));
        delete label;
    }
}

TEST_F(KitOverlays, ScreenToastIsRemovedAfterHoldAndFade) {
    screen_toast(root.get(), ScreenToastStyle::SETTINGS, "Сохранено");
    QPointer<QWidget> t = overlays("ScreenToast").value(0);
    ASSERT_TRUE(t);
    QElapsedTimer clock;
    clock.start();
    qint64 gone_ms = -1;
    QObject::connect(t, &QObject::destroyed, [&] { gone_ms = clock.elapsed(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.isNull(); }, 5000));
    EXPECT_GE(gone_ms, 1600 - 20) << "held 1.2 s, then a 0.4 s fade";
}

}  // namespace
}  // namespace bodro
