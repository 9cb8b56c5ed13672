// What assistive technology learns of the kit's widgets, asked through Qt's accessibility
// interfaces in the test's own process (the real AT-SPI bus has a session test of its own).
#include <cmath>
#include <limits>
#include <memory>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVariantAnimation>
#include <gtest/gtest.h>

#include "ui/kit/escape_action.h"
#include "ui/kit/key_navigation.h"
#include "ui/kit/kit_accessible.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_row.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/motion.h"
#include "ui/kit/screen_parts.h"
#include "ui/kit/screen_toast.h"
#include "ui/kit/spoken_text.h"
#include "ui/kit/tips.h"
#include "ui/kit/ui_theme.h"

namespace bodro {
namespace {

// Checks the strings the kit prepares for speech, the target an arrow key picks, and the roles,
// names, descriptions and actions its widgets report. The first three tests call plain functions
// and need no widget. The others run in a fixture that installs the kit's accessibility before
// each test, because widgets made earlier would answer through Qt's own interfaces. They build a
// widget, query it through the two helpers below, often press it through its action interface, and
// then compare a counter, the focus or the reported state.
QAccessibleInterface* ask(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

// The interface is used unchecked, so the object must be one that has an accessible interface.
QString name_of(QObject* o) { return ask(o)->text(QAccessible::Name); }

TEST(SpokenText, PictographsAreDroppedAndReadableSignsKept) {
    const struct {
        const char* shown;
        const char* spoken;
    } cases[] = {
        {"✨ Новая игра", "Новая игра"},
        {"🏪 Точки", "Точки"},
        {"←", ""},
        {"＋", ""},
        {"❤️ Любимое", "Любимое"},       // with a variation selector
        {"👨‍🔧 Мастер", "Мастер"},        // a joined emoji
        {"Скорость ×2", "Скорость ×2"},
        {"+300 ₽/д", "+300 ₽/д"},
        {"−1 500 ₽", "−1 500 ₽"},
        {"Трафик ~27 ч/д · Аренда", "Трафик ~27 ч/д · Аренда"},
        {"𝔸 буква вне основной плоскости", "𝔸 буква вне основной плоскости"},
    };
    // Both sides are decoded to QString, so the comparison works on UTF-16: 𝔸 is a surrogate pair
    // there and has to survive whole, while the lone high half below goes, together with the space
    // left hanging before it.
    for (const auto& c : cases) EXPECT_EQ(kit::spoken(QString::fromUtf8(c.shown)), QString::fromUtf8(c.spoken)) << c.shown;
    // Half of a pair, alone, is left out, as an undecodable character is.
    EXPECT_EQ(kit::spoken(QStringLiteral("Кофе ") + QChar(0xD83D)), QStringLiteral("Кофе"));
}

TEST(SpokenText, MoneyHasItsThousandsApart) {
    const struct {
        double roubles;
        const char* spoken;
    } cases[] = {{41000, "41 000 ₽"}, {1234567, "1 234 567 ₽"}, {999, "999 ₽"}, {0, "0 ₽"},
                 {-1500.4, "−1 500 ₽"}, {std::numeric_limits<double>::quiet_NaN(), "0 ₽"}};
    // Fractions are dropped and a loss takes the sign U+2212 instead of a hyphen, so -1500.4
    // becomes −1 500 ₽; NaN reads as zero rather than as a word.
    for (const auto& c : cases) EXPECT_EQ(kit::spoken_money(c.roubles), QString::fromUtf8(c.spoken)) << c.roubles;
}

TEST(KeyNavigation, ArrowsGoToTheNearestItemThatWay) {
    // A cross around the origin, a far item straight right and a near one off to the side.
    const std::vector<QPointF> items = {{0, 0}, {100, 0}, {-50, 0}, {0, 40}, {0, -300}, {40, 70}};
    // Expected values are indices into items. Index 0 is the starting point itself and must not
    // win, although its distance is zero. For Right, (40, 70) is about 81 away and (100, 0) is 100
    // away, yet the aligned one is taken. Up finds (0, -300) however far it is, since y grows
    // downwards.
    const struct {
        int key;
        int expected;
    } cases[] = {
        {Qt::Key_Right, 1},  // (40, 70) is nearer but too far off to the side
        {Qt::Key_Left, 2},
        {Qt::Key_Down, 3},
        {Qt::Key_Up, 4},
    };
    for (const auto& c : cases) {
        const std::optional<QPointF> direction = kit::arrow_direction(c.key);
        ASSERT_TRUE(direction.has_value());
        EXPECT_EQ(kit::nearest_in_direction({0, 0}, items, *direction), c.expected) << c.key;
    }
    EXPECT_EQ(kit::nearest_in_direction({100, 0}, items, {1, 0}), -1) << "nothing lies further right";
    // Keys other than arrows give no direction, which is why the loop asserts a value before
    // dereferencing it.
    EXPECT_FALSE(kit::arrow_direction(Qt::Key_Return).has_value());
}

class KitAccessible : public ::testing::Test {
protected:
    // As the window does before any widget is made: a widget asked about before has its
    // interface from Qt's own factory for good.
    void SetUp() override { kit::install_accessibility(); }
    // Reduced motion is a process-wide setting that the last test leaves switched on, so it is put
    // back here for whatever runs next.
    void TearDown() override {
        kit::set_reduced_motion(false);
        UiTheme::set_content_scale(1.0);
    }
};

TEST_F(KitAccessible, ButtonsAndTilesAreNamedByTheirWordsAndPressedByTheirAction) {
    int pressed = 0;
    std::unique_ptr<KitButton> tile(kit::tile("✨", "Новая игра", [&] { ++pressed; }));
    std::unique_ptr<KitButton> plain(kit::button("💾 Сохранить"));
    std::unique_ptr<KitButton> icon(kit::button("☰"));
    // The button shows a lone sign with no words to be named by, so its name has to be given
    // explicitly.
    icon->setAccessibleName("Меню");
    EXPECT_EQ(name_of(tile.get()), "Новая игра");
    EXPECT_EQ(ask(tile.get())->childCount(), 0) << "a tile is one thing, not its two labels";
    EXPECT_EQ(ask(tile.get())->role(), QAccessible::PushButton);
    EXPECT_EQ(name_of(plain.get()), "Сохранить");
    EXPECT_EQ(name_of(icon.get()), "Меню");

    tile->show();
    QAccessibleActionInterface* action = ask(tile.get())->actionInterface();
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(pressed, 1);
    tile->setEnabled(false);
    // The action interface was fetched while the tile was still enabled, so the refusal has to be
    // decided at the moment of the press.
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(pressed, 1) << "a disabled tile was pressed";
}

TEST_F(KitAccessible, SegmentedSwitchIsARadioGroupWithTheChoiceChecked) {
    int chosen = -1;
    std::unique_ptr<QWidget> row(kit::segmented({"Легко", "Нормально", "Сложно"}, 1, [&](int i) { chosen = i; }));
    row->show();
    const QList<KitButton*> buttons = row->findChildren<KitButton*>();
    ASSERT_EQ(buttons.size(), 3);
    // Reads the flags afresh at each call, in child order; the presses below rely on that order
    // matching the option indices. The role and checkable expectations are repeated for every
    // button each time.
    const auto checked = [&] {
        QList<bool> out;
        for (KitButton* b : buttons) {
            EXPECT_EQ(ask(b)->role(), QAccessible::RadioButton);
            EXPECT_TRUE(ask(b)->state().checkable);
            out << bool(ask(b)->state().checked);
        }
        return out;
    };
    EXPECT_EQ(checked(), (QList<bool>{false, true, false}));
    ask(buttons[2])->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(checked(), (QList<bool>{false, false, true}));
    buttons[2]->click();  // the chosen one again stays chosen
    EXPECT_EQ(checked(), (QList<bool>{false, false, true}));
}

TEST_F(KitAccessible, ARowIsOneItemWithItsFiguresAsDescriptionAndItsButtonAsAction) {
    int bought = 0;
    KitButton* buy = kit::button("Купить · 41000 ₽", 44, 15);
    QObject::connect(buy, &QAbstractButton::clicked, [&] { ++bought; });
    std::unique_ptr<KitRow> painted(
        new KitRow(KitRow::current_look(), "📍", "просп. Речная, 37", "Трафик ~41 ч/д · Аренда 2400 ₽/д"));
    painted->set_trailing(buy);
    // make_row hands back a bare panel pointer inside a struct, so the owner on the next line is
    // what deletes it.
    const ListRow plain = make_row("🎯 Продать 10 чашек", "Прогресс 3/10", kit::label("+500 ₽", 16));
    std::unique_ptr<QWidget> plain_owner(plain.panel);
    plain.panel->show();
    painted->show();

    QAccessibleInterface* row = ask(painted.get());
    EXPECT_EQ(row->role(), QAccessible::ListItem);
    EXPECT_EQ(row->text(QAccessible::Name), "просп. Речная, 37");
    EXPECT_EQ(row->text(QAccessible::Description), "Трафик ~41 ч/д · Аренда 2400 ₽/д");
    // The button inside the row is not exposed as a child; it is reachable only as the row's own
    // press action, described by the button's text.
    EXPECT_EQ(row->childCount(), 0);
    QAccessibleActionInterface* action = row->actionInterface();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->localizedActionDescription(QAccessibleActionInterface::pressAction()), "Купить · 41000 ₽");
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(bought, 1);

    QAccessibleInterface* figure_row = ask(plain.panel);
    EXPECT_EQ(figure_row->role(), QAccessible::ListItem);
    EXPECT_EQ(figure_row->text(QAccessible::Name), "Продать 10 чашек");
    // The subtitle and the trailing label are joined with a full stop and a space, so the figure
    // is read as a separate phrase.
    EXPECT_EQ(figure_row->text(QAccessible::Description), "Прогресс 3/10. +500 ₽");
    EXPECT_TRUE(figure_row->actionInterface()->actionNames().isEmpty()) << "a row without a button has nothing to press";
}

TEST_F(KitAccessible, DialogsAndToastsSayWhatTheyAre) {
    auto root = std::make_unique<QWidget>();
    root->resize(720, 1280);
    KitButton* before = kit::button("Назад");
    before->setParent(root.get());
    root->show();
    root->activateWindow();
    // Focus exists only in an active window; without this wait, focusWidget() could be null and
    // the focus checks below would fail for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(root.get()));
    // Focus is placed before the dialog opens, so that there is a known widget for it to return
    // to.
    before->setFocus();

    kit::confirm(root.get(), "Покупка точки", "просп. Речная, 37", "Купить", [] {});
    QWidget* dialog = root->findChild<QWidget*>("KitConfirm");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ask(dialog)->role(), QAccessible::Dialog);
    EXPECT_EQ(name_of(dialog), "Покупка точки");
    EXPECT_EQ(ask(dialog)->text(QAccessible::Description), "просп. Речная, 37");
    // It takes the focus on its default button and gives it back when it closes.
    auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->text(), "Купить");
    ASSERT_TRUE(kit::escape_top(root.get()));
    EXPECT_TRUE(before->hasFocus());

    kit::toast(root.get(), "✅ Сохранено", "success");
    QWidget* toast = root->findChild<QWidget*>("KitToast");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(ask(toast)->role(), QAccessible::AlertMessage);
    EXPECT_EQ(name_of(toast), "Сохранено");
    screen_toast(root.get(), ScreenToastStyle::MAP, "Скорость ×2");
    QWidget* line = root->findChild<QWidget*>("ScreenToast");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(ask(line)->role(), QAccessible::AlertMessage);
    EXPECT_EQ(name_of(line), "Скорость ×2");
}

TEST_F(KitAccessible, TipIsTheControlsDescription) {
    std::unique_ptr<KitButton> b(kit::button("📺 Ускорить"));
    kit::set_tip(b.get(), "⏱ Вдвое быстрее\nза просмотр рекламы");
    // The pictograph is gone and the line break has become a space, so the two-line tip reads as
    // one sentence.
    EXPECT_EQ(ask(b.get())->text(QAccessible::Description), "Вдвое быстрее за просмотр рекламы");
}

TEST_F(KitAccessible, LessMotionLeavesOutTheFadeAndThePressShrink) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        kit::set_reduced_motion(reduced);
        auto root = std::make_unique<QWidget>();
        kit::animate_in(root.get());
        EXPECT_EQ(root->graphicsEffect() != nullptr, !reduced);
        std::unique_ptr<KitButton> b(kit::button("Купить"));
        b->show();
        QTest::mousePress(b.get(), Qt::LeftButton);
        auto* shrink = b->findChild<QVariantAnimation*>();
        // With reduced motion, either no animation object or one that is not running is accepted;
        // the null test comes first so that state() is not called on nothing.
        EXPECT_EQ(shrink != nullptr && shrink->state() == QAbstractAnimation::Running, !reduced);
        // Holds in both passes: with reduced motion nothing shrinks, and otherwise the animation
        // has only just started and has not yet moved the scale.
        EXPECT_EQ(b->press_scale(), 1.0);
        QTest::mouseRelease(b.get(), Qt::LeftButton);
    }
}

}  // namespace
}  // namespace bodro
