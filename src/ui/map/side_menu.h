#pragma once
#include <QList>

#include "ui/kit/dimmed_overlay.h"

namespace bodro {

struct AppContext;
class KitButton;
class KitPanel;

// The map's side menu: a dimmed layer over the whole screen (any press on it closes the menu)
// with a panel of seven buttons in the middle — five screens, saving, and the main menu.
class SideMenu : public DimmedOverlay {
    Q_OBJECT

public:
    // Adds itself on top of `screen` and follows its size; toasts go to `screen`.
    SideMenu(AppContext& ctx, QWidget* screen);
    void close_menu() { close_overlay(); }

    KitPanel* panel() const { return panel_; }
    const QList<KitButton*>& buttons() const { return buttons_; }

private:
    void save();

    AppContext& ctx_;
    QWidget* screen_;
    KitPanel* panel_ = nullptr;
    QList<KitButton*> buttons_;
};

}  // namespace bodro
