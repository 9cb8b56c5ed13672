#pragma once
#include <utility>
#include <vector>

#include <QString>

#include "ui/app/screen.h"

class QScrollArea;

namespace bodro {

class KitButton;

// "📖 Обучение": a reading screen with the goal, eight numbered tips and a closing advice.
class TutorialScreen : public Screen {
    Q_OBJECT

public:
    static const QString GOAL;
    static const std::vector<std::pair<QString, QString>>& tips();
    static const QString ADVICE;

    explicit TutorialScreen(AppContext& ctx, QWidget* parent = nullptr);
    KitButton* back_button() const { return back_; }
    QScrollArea* scroll_area() const { return scroll_; }

private:
    KitButton* back_ = nullptr;
    QScrollArea* scroll_ = nullptr;
};

}  // namespace bodro
