#pragma once
#include "ui/screens/menu_overlay.h"

class QLabel;

namespace bodro {

class KitButton;
class KitPanel;

// "Авторы": the credits over the menu. Closed by "Закрыть" or a tap on the dimmed backdrop.
class CreditsDialog : public DimOverlay {
    Q_OBJECT

public:
    static const QString STUDIO_NAME;
    static const QString ASSISTANT_NAME;

    explicit CreditsDialog(QWidget* parent);
    KitPanel* panel() const { return panel_; }
    KitButton* close_button() const { return close_; }

    void close_dialog();

signals:
    void closed();

protected:
    void backdrop_tapped() override { close_dialog(); }
    void resizeEvent(QResizeEvent* event) override;

private:
    void place_panel();

    KitPanel* panel_;
    KitButton* close_;
    bool closing_ = false;
};

}  // namespace bodro
