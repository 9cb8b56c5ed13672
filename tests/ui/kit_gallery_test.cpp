// Every builder and overlay of the kit on one canvas per palette. The test checks that no text is
// cut off by its widget; with BODRO_KIT_GALLERY_DIR set it also writes kit_dark.png and
// kit_light.png there, to be looked at.
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "services/data_dir.h"
#include "services/services.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/screen_parts.h"
#include "ui/kit/screen_toast.h"
#include "ui/kit/ui_theme.h"

namespace bodro {
namespace {

constexpr int PANE_W = 720;
constexpr int PANE_H = 1280;

// The canvas owns the pane. Panes stand side by side: index 1 covers x from 720 to 1439.
QWidget* pane(QWidget* canvas, int index) {
    auto* p = new QWidget(canvas);
    p->setGeometry(index * PANE_W, 0, PANE_W, PANE_H);
    kit::install_theme(p);
    // Added before any content, because Qt stacks later siblings above earlier ones; added last,
    // it would cover the pane.
    kit::gradient_bg()->setParent(p);
    return p;
}

// The builders, one after another.
void fill_builders(QWidget* p) {
    auto* col = new QVBoxLayout(p);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(10);
    col->addWidget(kit::title("Бодрополис ☕"));
    col->addWidget(kit::label("Обычный текст 16 · 💵 12 500 ₽ · 🪙 40"));
    col->addWidget(kit::muted("Приглушённый текст 13: подпись, дата, пояснение"));

    // The four buttons share one row of 720 - 2 * 16 = 688 px, so a caption that grows is likely
    // to be caught here first.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(kit::button("💾 Сохранить"));
    buttons->addWidget(kit::button_secondary("Отмена"));
    buttons->addWidget(kit::button_danger("🗑 Сбросить"));
    KitButton* off = kit::button("Нанять — 4500 ₽");
    // A disabled button is still visible, so clipped_texts() checks it like the others.
    off->setEnabled(false);
    buttons->addWidget(off);
    col->addLayout(buttons);
    col->addWidget(kit::button("📺 Ускорить исследование на 4 часа", 48, 18));

    auto* tiles = new QGridLayout;
    tiles->setSpacing(8);
    tiles->addWidget(kit::tile("▶", "Продолжить"), 0, 0);
    tiles->addWidget(kit::tile("🏆", "Достижения"), 0, 1);
    tiles->addWidget(kit::tile("⚙", "Настройки"), 0, 2);
    col->addLayout(tiles);

    KitPanel* panel = kit::panel();
    panel->body()->addWidget(kit::label("💳 Депозит · ставка 0.1% в день"));
    panel->body()->addWidget(kit::label("150 000 ₽", 22, UiTheme::COL_ACCENT));
    col->addWidget(panel);

    col->addWidget(kit::segmented({"Тёмная", "Светлая"}, 0, {}));
    col->addWidget(kit::segmented({"0.9", "1.0", "1.1", "1.2"}, 1, {}));

    struct Bar {
        double ratio;
        QColor colour;
    };
    // The ratios cover empty, two partial fills and one above 1. The text check says nothing about
    // fills; these are for the picture.
    for (const Bar& b : {Bar{0.0, UiTheme::COL_ACCENT}, Bar{0.35, UiTheme::COL_INFO}, Bar{0.7, UiTheme::COL_BAD},
                         Bar{1.5, UiTheme::COL_GOOD}}) {
        QWidget* bar = kit::bar(400, 12);
        kit::set_bar(bar, b.ratio, b.colour);
        col->addWidget(bar);
    }
    ScreenHeader header = make_header("🏦 БАНК «Бодрый»", {});
    header.row->addWidget(kit::muted("лиц. № 0001", 13));
    col->addWidget(header.panel);
    // Takes up the spare height, so the pieces above are not spread apart or stretched to fill the
    // pane.
    col->addStretch(1);
}

// A management screen made of the shared parts, with its hint, a screen toast and a kit toast.
void fill_screen(QWidget* p, GameState& game) {
    ScreenFrame f = make_screen_frame(p, "👥 Сотрудники", {});
    f.header.row->addWidget(kit::label("12 500 ₽", 18, UiTheme::COL_ACCENT));
    KitButton* fire = kit::button_danger("Уволить");
    ListRow a = make_row("🔧 Иван — Техник (навык 3)", "Зарплата 1500 ₽/день · Усталость 20%", fire);
    QWidget* bar = kit::bar(400);
    kit::set_bar(bar, 0.8, UiTheme::COL_INFO);
    a.text->addWidget(bar);
    f.body.list->addWidget(a.panel);
    f.body.list->addWidget(make_row("📈 Мария — Маркетолог (навык 5)", {}, kit::button("😴 Отдых")).panel);
    // Both texts are too long for one line, which exercises the wrapped case of clipped_texts():
    // there the height must suit the width the label got.
    f.body.list->addWidget(
        make_row("Длинное название строки, которое обязано переноситься, а не обрезаться краем панели",
                 "И подзаголовок тоже длинный: он переносится по словам и остаётся целиком видимым на экране")
            .panel);
    f.body.list->addWidget(make_row("🏪 ТЦ «Галерея»", "Трафик ~1200 ч/д · Аренда 900 ₽/д",
                                    kit::button("Купить · 45000 ₽", 48, 15))
                               .panel);
    // The host has no layout or content to give it a height, so it needs a minimum to leave room
    // for the empty state.
    auto* empty_host = new QWidget;
    empty_host->setMinimumHeight(360);
    f.body.list->addWidget(empty_host);
    p->resize(PANE_W, PANE_H);
    // The canvas is already on screen when this pane is made, and Qt does not show a child added
    // to a visible parent by itself. Left hidden, its texts would be skipped by the check.
    p->show();
    // Lets the pending layout run, so the host and the screen have their real sizes before the
    // overlays are placed on them.
    QCoreApplication::processEvents();
    kit::empty_state(empty_host, "🏢", "Пока нет точек", "Купите первую точку на карте, чтобы начать продавать кофе.",
                         "🗺 На карту", [] {});
    // Appears only while "employees" has not been acknowledged, which holds because the test
    // starts from an empty data folder.
    kit::hint(p, game, "employees",
                  "Персонал: техники чинят автоматы, менеджеры экономят на закупках, маркетологи поднимают спрос.");
    // This toast stands near the top and the kit toast at the bottom, so both can be seen at once.
    // Both remove themselves after a few seconds, so the check and the picture have to follow
    // soon.
    screen_toast(p, ScreenToastStyle::MAP, "+1 250 ₽ собрано");
    kit::toast(p, "Сохранено", "success");
}

void fill_confirm(QWidget* p) {
    auto* col = new QVBoxLayout(p);
    col->setContentsMargins(16, 16, 16, 16);
    // The kind only goes into the label text. The panels give the dialog something to cover.
    for (const char* kind : {"info", "warn", "error"}) {
        KitPanel* under = kit::panel();
        under->body()->addWidget(kit::label(QString("Под диалогом (%1)").arg(kind), 17, UiTheme::COL_ACCENT));
        under->body()->addWidget(kit::muted("Сюда нельзя нажать, пока открыт диалог"));
        col->addWidget(under);
    }
    col->addStretch(1);
    p->resize(PANE_W, PANE_H);
    p->show();
    kit::toast(p, "Не хватает денег: нужно ещё 3 500 ₽ на покупку этой точки", "error");
    // Opened after the toast and over the whole pane. The line break in the message makes its
    // label at least two lines high.
    kit::confirm(p, "Покупка точки", "ТЦ «Галерея», ул. Ленина, 12\nЦена: 45000 ₽", "Купить", [] {});
}

// Every label and button is at least as large as its text needs.
QStringList clipped_texts(QWidget* root) {
    QStringList out;
    for (QLabel* l : root->findChildren<QLabel*>()) {
        // isVisible() is false if any ancestor is hidden, so the panes must be shown before this
        // runs, or their texts pass unchecked.
        if (!l->isVisible() || l->text().isEmpty()) continue;
        // A wrapped label is judged by height alone, at its actual width: if its text takes 60 px
        // there and it got 40, it is reported. An unwrapped one must fit its minimum size both
        // ways.
        const int need_h = l->wordWrap() ? l->heightForWidth(l->width()) : l->minimumSizeHint().height();
        const int need_w = l->wordWrap() ? 0 : l->minimumSizeHint().width();
        if (l->height() < need_h || l->width() < need_w)
            out << QString("label '%1' %2x%3 needs %4x%5").arg(l->text()).arg(l->width()).arg(l->height()).arg(need_w).arg(need_h);
    }
    for (KitButton* b : root->findChildren<KitButton*>()) {
        if (!b->isVisible() || b->text().isEmpty()) continue;
        const int need_h = b->heightForWidth(b->width());
        const int need_w = b->minimumSizeHint().width();
        if (b->height() < need_h || b->width() < need_w)
            out << QString("button '%1' %2x%3 needs %4x%5").arg(b->text()).arg(b->width()).arg(b->height()).arg(need_w).arg(need_h);
    }
    return out;
}

class KitGallery : public ::testing::TestWithParam<bool> {
protected:
    // Runs even when an ASSERT ends the test early, so the light palette does not leak into later
    // tests.
    void TearDown() override { UiTheme::set_mode(true); }
};

TEST_P(KitGallery, EveryPieceShowsItsWholeText) {
    // Declared before the services, so the folder is removed only after they are destroyed.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Must precede Services, which would otherwise start from the data folder set before.
    set_data_dir(dir.path());
    Services services;
    services.game.dark_theme = GetParam();
    // Must precede the builders, since palette colours are read as the widgets are built.
    UiTheme::make(services.game);
    UiTheme::set_content_scale(1.0);

    // Declared after the services, so its widgets, among them the hint that was given the game,
    // are destroyed first.
    QWidget canvas;
    canvas.resize(3 * PANE_W, PANE_H);
    fill_builders(pane(&canvas, 0));
    canvas.show();
    fill_screen(pane(&canvas, 1), services.game);
    fill_confirm(pane(&canvas, 2));
    // Settles the layouts of all three panes, so the check measures final sizes.
    QCoreApplication::processEvents();

    const QStringList clipped = clipped_texts(&canvas);
    // EXPECT lets the test go on, so the picture is written even when a text is clipped, which is
    // when it helps most.
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join("\n").toStdString();

    const QImage shot = canvas.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QByteArray out_dir = qgetenv("BODRO_KIT_GALLERY_DIR");
    if (!out_dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(out_dir));
        const QString file = QDir(QString::fromLocal8Bit(out_dir)).filePath(GetParam() ? "kit_dark.png" : "kit_light.png");
        EXPECT_TRUE(shot.save(file));
    }
}

// The parameter is true for the dark palette. The names make the cases end in /Dark and /Light.
INSTANTIATE_TEST_SUITE_P(Palettes, KitGallery, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
}  // namespace bodro
