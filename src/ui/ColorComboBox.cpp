/*
 * Offers named colours with swatches plus a final "Andere Farbe…" entry that opens the colour
 * picker. A colour is an integer with red in the low byte, green in the next and blue in the
 * third; each colour item keeps that value as user data, and the picker entry carries
 * kOtherColorRole. SetColor selects the item holding a value or inserts a hex-named one before the
 * picker entry, and OnActivated updates the stored colour and emits ColorChanged.
 */
#include "ui/ColorComboBox.h"

#include <QColor>
#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

#include <array>
#include <utility>

namespace {

// Marks the picker entry so it is never taken for a colour item.
constexpr int kOtherColorRole = Qt::UserRole + 1;

QColor ToQColor(std::uint32_t bgr)
{
    // Red is the low byte: 0x0000FF gives QColor(255, 0, 0), the item named "Rot".
    return QColor(static_cast<int>(bgr & 0xFFu), static_cast<int>((bgr >> 8) & 0xFFu),
                  static_cast<int>((bgr >> 16) & 0xFFu));
}

std::uint32_t FromQColor(const QColor& c)
{
    // The inverse of ToQColor, so a colour chosen in the picker converts back to the same layout.
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
           (static_cast<std::uint32_t>(c.blue()) << 16);
}

QIcon Swatch(std::uint32_t bgr)
{
    QPixmap pixmap(24, 14);
    pixmap.fill(ToQColor(bgr));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // The outline ends one pixel in from the right and bottom edges so it lies inside the 24 by 14
    // pixmap.
    painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    return QIcon(pixmap);
}

struct NamedColor {
    const char* name;
    std::uint32_t bgr;
};

// The sixteen basic colours, the light tints the page uses by default, and a
// few friendly ones.
constexpr std::array kNamedColors = {
    NamedColor{"Schwarz", 0x000000},  NamedColor{"Kastanienbraun", 0x000080}, NamedColor{"Grün", 0x008000},
    NamedColor{"Oliv", 0x008080},     NamedColor{"Marineblau", 0x800000},     NamedColor{"Violett", 0x800080},
    NamedColor{"Petrol", 0x808000},   NamedColor{"Grau", 0x808080},           NamedColor{"Silber", 0xC0C0C0},
    NamedColor{"Rot", 0x0000FF},      NamedColor{"Limette", 0x00FF00},        NamedColor{"Gelb", 0x00FFFF},
    NamedColor{"Blau", 0xFF0000},     NamedColor{"Fuchsie", 0xFF00FF},        NamedColor{"Aqua", 0xFFFF00},
    NamedColor{"Weiß", 0xFFFFFF},     NamedColor{"Hellgrün", 0xC4FFC4},       NamedColor{"Hellrot", 0xC4C4FF},
    NamedColor{"Hellgelb", 0xC0FFFF}, NamedColor{"Hellblau", 0xFFE0C0},       NamedColor{"Hellgrau", 0xE0E0E0},
    NamedColor{"Orange", 0x00A5FF},   NamedColor{"Creme", 0xF0FBFF},
};

}  // namespace

ColorComboBox::ColorComboBox(QWidget* parent) : QComboBox(parent)
{
    for (const auto& named : kNamedColors)
        AddColor(QString::fromUtf8(named.name), named.bgr);
    addItem(tr("Andere Farbe…"));
    setItemData(count() - 1, true, kOtherColorRole);
    // Starts on white, which selects the named "Weiß" entry.
    SetColor(0xFFFFFF);
    connect(this, &QComboBox::activated, this, &ColorComboBox::OnActivated);
}

std::uint32_t ColorComboBox::Color() const
{
    return m_color;
}

int ColorComboBox::AddColor(const QString& name, std::uint32_t color, int at)
{
    // A negative position appends; the index used is returned so SetColor can select an item it
    // has just inserted.
    if (at < 0)
        at = count();
    // Only the low 24 bits are stored, matching the mask SetColor compares with.
    insertItem(at, Swatch(color), name, QVariant::fromValue(color & 0xFFFFFFu));
    return at;
}

void ColorComboBox::SetColor(std::uint32_t color)
{
    m_color = color;
    // m_color keeps the full value while the search compares only its low 24 bits.
    const std::uint32_t rgb = color & 0xFFFFFFu;
    for (int i = 0; i < count(); ++i) {
        // The picker entry holds no colour data, and its role flag is tested as well so it can
        // never match.
        if (!itemData(i, kOtherColorRole).toBool() && itemData(i).isValid() && itemData(i).toUInt() == rgb) {
            setCurrentIndex(i);
            return;
        }
    }
    // A colour without a name: shown with its hex value, before "Andere Farbe…".
    const QString name = ToQColor(rgb).name(QColor::HexRgb).toUpper();
    // For 0x123456 the red is 0x56, green 0x34 and blue 0x12, so the new item reads "#563412"; it
    // stays in the list, so the same colour later finds this item.
    setCurrentIndex(AddColor(name, rgb, count() - 1));
}

void ColorComboBox::OnActivated(int index)
{
    if (itemData(index, kOtherColorRole).toBool()) {
        const QColor chosen = QColorDialog::getColor(ToQColor(m_color), this, tr("Farbe wählen"));
        // On cancel SetColor(m_color) reselects the old colour's item, since the box would
        // otherwise stay on the picker entry.
        if (chosen.isValid())
            SetColor(FromQColor(chosen));
        else
            SetColor(m_color);
    } else {
        m_color = itemData(index).toUInt();
    }
    // Emitted after every activation, also when the picker was cancelled and the colour is
    // unchanged.
    emit ColorChanged(m_color);
}
