#pragma once

#include <QDialog>

#include <optional>
#include <utility>

class QSpinBox;

// "Überstunden übertragen": the carry-over of a month as signed whole hours
// and minutes. There is no Cancel button; closing by the frame cancels.
class CarryOverDialog : public QDialog {
    Q_OBJECT
public:
    explicit CarryOverDialog(QWidget* parent = nullptr);

    // Shows the values modally; the values on OK, nullopt otherwise.
    std::optional<std::pair<int, int>> Ask(int hours, int minutes);

    QSpinBox* m_hours = nullptr;
    QSpinBox* m_minutes = nullptr;
};
