#pragma once
#include <QString>

#include "services/action_result.h"
#include "ui/app/screen.h"

class QLabel;

namespace bodro {

class KitButton;

// Four one-tap services: refill or repair every machine for money, a day's marketing boost or
// finishing the research in progress for coins.
class ServicesScreen : public Screen {
    Q_OBJECT

public:
    static const QString HINT_TEXT;
    // What hovering or a long press on each service tells.
    static const QString REFILL_TIP, REPAIR_TIP, BOOST_TIP, FINISH_TIP;

    ServicesScreen(AppContext& ctx, QWidget* parent = nullptr);

    QLabel* coins_label() const { return coins_; }
    KitButton* refill_button() const { return refill_; }
    KitButton* repair_button() const { return repair_; }
    KitButton* boost_button() const { return boost_; }
    KitButton* finish_button() const { return finish_; }

private:
    // `nothing_to_do` answers a service with nothing to do, instead of the general words.
    void report(const ActionResult& result, const QString& nothing_to_do);

    QLabel* coins_ = nullptr;
    KitButton* refill_ = nullptr;
    KitButton* repair_ = nullptr;
    KitButton* boost_ = nullptr;
    KitButton* finish_ = nullptr;
};

}  // namespace bodro
