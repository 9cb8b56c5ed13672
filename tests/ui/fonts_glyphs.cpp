// Every text of the game must render without a missing-glyph box, with the kit's font and the
// system's fallbacks (a Cyrillic face, colour emoji, the full-width signs).
#include <QGlyphRun>
#include <QRawFont>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <gtest/gtest.h>

#include "ui/kit/ui_theme.h"

namespace bodro {
namespace {

// Glyph 0 is a face's "missing" box; a character that no face in the fallback chain draws ends
// up there.
bool has_missing_glyph(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns())
        for (quint32 glyph : run.glyphIndexes())
            if (glyph == 0) return true;
    return false;
}

// The characters (grapheme clusters, so an icon keeps its U+FE0F) that render as a box.
QStringList missing_glyphs(const QString& text, const QFont& font) {
    QStringList missing;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (clusters.toNextBoundary() != -1) {
        const qsizetype end = clusters.position();
        const QString cluster = text.mid(start, end - start);
        start = end;
        if (cluster.trimmed().isEmpty() || !has_missing_glyph(cluster, font)) continue;
        QString codes;
        for (char32_t c : cluster.toUcs4()) codes += QString(" U+%1").arg(static_cast<uint>(c), 4, 16, QChar('0'));
        missing << cluster + " (" + codes.trimmed() + ")";
    }
    return missing;
}

// The texts the player sees, gathered by kind of character: the alphabet, the signs of money and
// counts, the full-width marks of the map, and every icon of the menus, cards and screens.
const QStringList& game_texts() {
    static const QStringList texts = {
        "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ абвгдеёжзийклмнопрстуфхцчшщъыьэюя",
        "Бодрополис — сеть кофейных автоматов",
        "Здравствуйте! 👋",
        "%.0f ₽ · 1 000 000 ₽ · +%d ₽/д · −10% · ×2 · 1× · ÷ · ±5 · ≈ · ≤ ≥ · № 7 · Σ · π",
        "Тапайте по серым «＋» точкам… масштаб — щипком или кнопками +/−",
        "＋ －",
        "← →  ⌂  ☰  ▶ Вернуть  ✓ Изучено  ⬆ Улучшить  ⚡ Завершить  ⏳ Идёт",
        "☕ ⚙ ✨ 📖 🏆 👥 📢  Баннер (реклама)",
        "📍 💰 🔧 🔬 🏆 Шаг 1 из 6",
        "🪙 %d  🪙 Монеты: 5  — За монеты (🪙) —",
        "🏦 БАНК «Бодрый» 💳 Депозит 📜 Кредит 💵 Основной счёт 📈 Прибыль по дням 📊 Доходы/расходы",
        "🏢 Конкуренты 🏪 Точки 🛠 Услуги 🎯 Задания 👥 Персонал 😴 Отдых 🎓 📋 💎",
        "💾 Сохранить 🏠 В главное меню 🔊 Звук: вкл 🔇 Звук: выкл 🗑 Сбросить прогресс 💡 Подсказка",
        "📺 Смотреть рекламу: ×2 доход 📣 Маркетинговый буст 🛒 Пополнить 🔒 Нужно 🔎 ✅ Куплено",
        "📦 📱 🚚 🛵 🚉 🥛 🥤 🧊 🍯 🎁 🌙 🌱 🌳 ⭐ ✈ ⛲ 🏘 🏛 🏫 🏭",
        // The same icons in their emoji presentation (with U+FE0F), as some texts are typed.
        "⚙️ Настройки 🗑️ 🛠️ Услуги 🏘️ 🏛️ ✈️ ⭐️ ☕️ ▶️ ⬆️ ⚡️ ✨️ ✅️",
    };
    return texts;
}

TEST(FontsGlyphs, EveryGameTextRendersWithoutMissingGlyphs) {
    UiTheme::set_content_scale(1.0);
    const QFont fonts[] = {UiTheme::font(16), UiTheme::font(26, true), UiTheme::font(44)};
    for (const QFont& font : fonts) {
        for (const QString& text : game_texts()) {
            const QStringList missing = missing_glyphs(text, font);
            EXPECT_TRUE(missing.isEmpty()) << text.toStdString() << "\n  missing: " << missing.join(", ").toStdString();
        }
    }
}

// The full-width plus and minus come from the font built into the game, so the package needs no CJK
// fonts for them (this machine may have them: the face that drew them is what counts).
TEST(FontsGlyphs, TheFullWidthSignsComeFromTheGamesOwnFont) {
    UiTheme::set_content_scale(1.0);
    for (const QFont& font : {UiTheme::font(16), UiTheme::font(26, true)}) {
        QTextLayout layout(QStringLiteral("＋－"), font);
        layout.beginLayout();
        layout.createLine().setLineWidth(1e6);
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        ASSERT_FALSE(runs.isEmpty());
        for (const QGlyphRun& run : runs) {
            EXPECT_EQ(run.rawFont().familyName(), QStringLiteral("Bodropolis Signs")) << font.bold();
            for (quint32 glyph : run.glyphIndexes()) EXPECT_NE(glyph, 0u);
        }
    }
}

TEST(FontsGlyphs, TheCheckSeesAMissingGlyph) {
    // A private-use code point that no installed face draws: the check must report it.
    EXPECT_FALSE(missing_glyphs(QString(QChar(0xE7FF)), UiTheme::font(16)).isEmpty());
}

}  // namespace
}  // namespace bodro
