#pragma once
#include <QList>
#include <QWidget>

namespace bodro {

struct AppContext;
class Services;
class KitButton;
class KitPanel;

// The map's side menu: a dimmed layer over the whole screen (any press on it closes the menu)
// with a panel of seven buttons in the middle — five screens, saving, and the main menu.
class SideMenu : public QWidget {
    Q_OBJECT

public:
    // Adds itself on top of `screen` and follows its size; toasts go to `screen`.
    SideMenu(AppContext& ctx, QWidget* screen);
    void close_menu();

    KitPanel* panel() const { return panel_; }
    const QList<KitButton*>& buttons() const { return buttons_; }

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void save();

    AppContext& ctx_;
    QWidget* screen_;
    KitPanel* panel_ = nullptr;
    QList<KitButton*> buttons_;
    bool closing_ = false;
};

}  // namespace bodro
