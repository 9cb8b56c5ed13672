#pragma once
// Texts as assistive technology speaks them: what a sighted player reads off an emoji or a figure.
#include <QString>

namespace bodro::kit {

// The text without its pictographs (emoji, arrows and other symbols drawn as pictures), with the
// spaces they leave tidied: "✨ Новая игра" -> "Новая игра". A text of pictographs only gives "".
QString spoken(const QString& text);

// Whole roubles with the thousands apart: 41000 -> "41 000 ₽", -1500.4 -> "−1 500 ₽".
QString spoken_money(double roubles);

}  // namespace bodro::kit
