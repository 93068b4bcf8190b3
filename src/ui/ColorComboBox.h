#pragma once

#include <QComboBox>

#include <cstdint>

// A drop-down of named colours with German names. It holds any 24-bit colour
// (0x00BBGGRR): a value that has no name, read from a file for instance, gets
// an entry of its own. The last entry opens the colour dialog.
class ColorComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ColorComboBox(QWidget* parent = nullptr);

    std::uint32_t Color() const;
    void SetColor(std::uint32_t color);

signals:
    void ColorChanged(std::uint32_t color);

private:
    void OnActivated(int index);
    int AddColor(const QString& name, std::uint32_t color, int at = -1);

    std::uint32_t m_color = 0;
};
