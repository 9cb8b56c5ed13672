#pragma once
// Pieces every management screen (bank, research, services, staff, competitors, points, tasks,
// achievements, statistics, settings) is made of, so that they look and scroll alike.
#include <functional>
#include <optional>

#include <QColor>
#include <QString>

class QHBoxLayout;
class QLabel;
class QLayout;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace bodro {

class GameState;
class KitButton;
class KitPanel;

// What every screen does first: takes the palette of the game's settings, installs the kit's style
// on `screen` and puts the gradient background behind everything it will hold.
void open_screen(QWidget* screen, const GameState& game);
// The least width of a bar in a list entry, which the list stretches across its row: a wider least
// width would run past the window at a large interface scale.
constexpr int LIST_BAR_LEAST_WIDTH = 60;

// open_screen for a screen that shows the game: the stored game is read first (continued, or a new
// one when none is stored), so a screen opened from the main menu before "Продолжить" shows it and
// the palette is the loaded game's.
void open_game_screen(QWidget* screen, GameState& game);

// The column a screen's content stands in, filling `root` (spacing 8, no outer margins).
QVBoxLayout* make_screen_column(QWidget* root);

// The fixed strip at the top: kit::panel in COL_PANEL_LIGHT with radius 0 (square, full
// width), holding one row (spacing 12): the back button "←" (kit::button, height 48), then the title
// (size 24, COL_ACCENT, taking the free width). Trailing items (the money in COL_ACCENT, "День %d",
// a licence number) are appended to `row` by the screen and so sit at the right.
struct ScreenHeader {
    KitPanel* panel = nullptr;
    KitButton* back = nullptr;
    QLabel* title = nullptr;
    QHBoxLayout* row = nullptr;
};
ScreenHeader make_header(const QString& title_text, std::function<void()> on_back);

// The vertically scrolling body under the header: a frameless QScrollArea whose viewport is
// transparent (the screen's gradient shows through), without a horizontal scroll bar, scrolled by
// dragging with a finger (touch only, so mouse clicks on buttons inside stay clicks). Rows go into
// `list` (spacing as given, 16 in from the sides); empty it with clear_rows(list). Below the list
// a stretch keeps short lists at the top.
struct ScrollBody {
    QScrollArea* area = nullptr;
    QWidget* content = nullptr;
    QVBoxLayout* list = nullptr;
};
ScrollBody make_scroll_body(int spacing = 8);

// One list entry: kit::panel in COL_PANEL_LIGHT with radius 10, holding a row (spacing 12)
// of a text column (spacing 4: the title, size 17 in COL_TEXT unless a colour is given; the subtitle,
// muted size 14 and wrapped, only when not empty) and the trailing widget (a button, a figure),
// centred vertically at the right. Further lines (a bar, a reward) go into `text`.
struct ListRow {
    KitPanel* panel = nullptr;
    QLabel* title = nullptr;
    QLabel* subtitle = nullptr;  // nullptr when there is none
    QVBoxLayout* text = nullptr;
    QHBoxLayout* row = nullptr;
};
ListRow make_row(const QString& title_text, const QString& subtitle_text = {}, QWidget* trailing = nullptr,
                 std::optional<QColor> title_color = {});

// The whole column of a management screen on root (make_screen_column): the header on top and the
// scrolling body filling the rest. The screen calls open_screen first.
struct ScreenFrame {
    ScreenHeader header;
    ScrollBody body;
    QVBoxLayout* column = nullptr;
};
ScreenFrame make_screen_frame(QWidget* root, const QString& title_text, std::function<void()> on_back,
                              int list_spacing = 8);

// Removes every row (widgets and nested layouts) from a layout. The widgets are deleted later, so a
// row's own button may trigger the refresh that removes it.
void clear_rows(QLayout* layout);

// How many items, each at least `item_min` wide with `spacing` between them, fit side by side in
// `width`: from 1 to `count`. A grid takes this many columns so that it never needs more width than
// the window has, whatever the interface scale.
int columns_that_fit(int width, int item_min, int spacing, int count);

}  // namespace bodro
