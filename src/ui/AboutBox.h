#pragma once

#include <QDialog>

class QLabel;

// "Info": the product picture, the maker's texts with this year in the
// notice line, the web address and OK.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr, int year = 0);

    QLabel* Notice() const { return m_notice; }

private:
    QLabel* m_notice = nullptr;
};
