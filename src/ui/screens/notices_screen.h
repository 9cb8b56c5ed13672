#pragma once
#include "ui/app/screen.h"

class QVBoxLayout;

namespace bodro {

struct Notice;

// What the game told the player ("📰 Сообщения"): the kept notices, newest first, each with its
// day. A notice about a machine opens the map centred on it with its card.
class NoticesScreen : public Screen {
    Q_OBJECT

public:
    NoticesScreen(AppContext& ctx, QWidget* parent = nullptr);

    QVBoxLayout* list() const { return list_; }

private:
    void fill();
    void add_row(const Notice& notice);

    QVBoxLayout* list_ = nullptr;
};

}  // namespace bodro
