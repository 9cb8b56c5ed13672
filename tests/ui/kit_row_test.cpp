// The painted list row: it must look exactly like the panel of labels it stands in for, and keep
// its one real child, the trailing widget, in place as that widget changes.
#include <memory>

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "support/image_compare.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_row.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/screen_parts.h"
#include "ui/kit/ui_theme.h"

namespace bodro {
namespace {

using test_support::largest_difference;

class KitRowTest : public ::testing::Test {
protected:
    void TearDown() override {
        UiTheme::set_mode(true);
        UiTheme::set_content_scale(1.0);
    }
};

enum class Trailing { BUTTON, FIGURE, NONE };

QWidget* make_trailing(Trailing kind) {
    switch (kind) {
    case Trailing::BUTTON:
        return kit::button("Купить · 54000 ₽", 44, 15);
    case Trailing::FIGURE:
        return kit::label("✓ -1126 ₽/д", 16, UiTheme::COL_BAD);
    case Trailing::NONE:
        break;
    }
    return nullptr;
}

// The same entry as a panel of labels: make_row, the icon in a label of its own in front of the
// title, one space apart, and both texts on one line.
QWidget* labels_row(const QString& icon, const QString& title, const QString& subtitle, QWidget* trailing) {
    ListRow row = make_row(title, subtitle, trailing);
    row.title->setWordWrap(false);
    if (row.subtitle) row.subtitle->setWordWrap(false);
    row.text->removeWidget(row.title);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(QFontMetrics(row.title->font()).horizontalAdvance(QLatin1Char(' ')));
    QLabel* icon_label = kit::label(icon, 17);
    icon_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    line->addWidget(icon_label, 0, Qt::AlignTop);
    line->addWidget(row.title, 1);
    row.text->insertLayout(0, line);
    return row.panel;
}

// `row` laid out in a list column of the given width, as a screen shows it.
QImage shown(QWidget* row, int width) {
    QWidget host;
    auto* list = new QVBoxLayout(&host);
    list->setContentsMargins(0, 0, 0, 0);
    list->addWidget(row);
    list->addStretch(1);
    host.resize(width, 400);
    host.show();
    QApplication::processEvents();
    QImage image(row->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    row->render(&image);
    return image;
}

TEST_F(KitRowTest, LooksExactlyLikeThePanelOfLabelsItReplaces) {
    struct Case {
        const char* name;
        bool dark;
        Trailing trailing;
        const char* subtitle;
    };
    const Case cases[] = {
        {"a button, taller than the texts", true, Trailing::BUTTON, "Трафик ~48 ч/д · Аренда 2800 ₽/д"},
        {"a figure, shorter than the texts", false, Trailing::FIGURE, "Трафик ~48 ч/д · Аренда 2800 ₽/д"},
        {"nothing trailing", true, Trailing::NONE, "Трафик ~48 ч/д · Аренда 2800 ₽/д"},
        {"no subtitle", false, Trailing::BUTTON, ""},
    };
    // Scales whose rounded sizes leave the texts an odd or an even share of the height.
    for (const double scale : {0.9, 1.0, 1.05, 1.1, 1.15, 1.2, 1.3, 2.0})
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("%1 at scale %2").arg(c.name).arg(scale).toStdString());
            UiTheme::set_mode(c.dark);
            UiTheme::set_content_scale(scale);
            const QString icon = "🚉", title = "ул. Победы, 46", subtitle = c.subtitle;
            QWidget* reference = labels_row(icon, title, subtitle, make_trailing(c.trailing));
            auto* painted = new KitRow(KitRow::current_look(), icon, title, subtitle);
            painted->set_trailing(make_trailing(c.trailing));
            const int width = UiTheme::px(688);
            const QImage expected = shown(reference, width);
            const QImage actual = shown(painted, width);
            ASSERT_EQ(actual.size(), expected.size());
            // The texts and the opaque middle to the bit; the panel comes from a picture of it, so
            // the shadow's and the edges' translucent pixels are blended in one step instead of
            // layer by layer, which may round a channel differently by a few steps of 255.
            EXPECT_LE(largest_difference(actual, expected), 6) << "the painted row differs from the panel of labels";
        }
}

TEST_F(KitRowTest, TrailingWidgetStaysAtTheRightEndAsItChanges) {
    QWidget host;
    auto* list = new QVBoxLayout(&host);
    list->setContentsMargins(0, 0, 0, 0);
    auto* row = new KitRow(KitRow::current_look(), "🚉", "ул. Победы, 46", "Трафик ~48 ч/д · Аренда 2800 ₽/д");
    list->addWidget(row);
    list->addStretch(1);
    QPointer<QWidget> button = make_trailing(Trailing::BUTTON);
    row->set_trailing(button);
    host.resize(688, 400);
    host.show();
    QApplication::processEvents();

    const auto at_right_end = [row](const QWidget* w) {
        const QRect inner = row->rect().marginsRemoved(row->look().margins);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->geometry().right(), inner.right());
        // Centred in the row's height, the odd pixel below.
        EXPECT_EQ(w->geometry().top() - inner.top(), (inner.height() - w->height()) / 2);
    };
    at_right_end(button);
    const int button_row_height = row->height();

    // A figure in place of the button: the button goes once the event loop runs, the row fits the
    // shorter figure.
    auto* figure = qobject_cast<QLabel*>(make_trailing(Trailing::FIGURE));
    row->set_trailing(figure);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(button.isNull());
    EXPECT_EQ(row->trailing(), figure);
    EXPECT_LT(row->height(), button_row_height);
    at_right_end(figure);

    // A longer figure grows to the left.
    const int left = figure->geometry().left();
    figure->setText("✓ +112600 ₽/д");
    QApplication::processEvents();
    EXPECT_LT(figure->geometry().left(), left);
    at_right_end(figure);
}

}  // namespace
}  // namespace bodro
