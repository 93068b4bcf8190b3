#pragma once

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class MergeConflictModel;
class QPushButton;
class QTreeView;
struct MergeConflict;
struct RegionalFormat;
enum class MergeSide : std::uint8_t;

// "Zusammenführen": the places both versions changed differently, one line
// each with date, column, the common version, "Meine" and "Andere"; the user
// ticks the one to keep per line, or all at once ("alle meine", "alle
// anderen"). Mine is ticked at first. The lines come from a model over the
// conflicts, made only as they are shown: a merge may have hundreds of
// thousands.
class MergeDialog : public QDialog {
    Q_OBJECT
public:
    MergeDialog(const std::string& otherName, const std::vector<MergeConflict>& conflicts, const RegionalFormat& format,
                QWidget* parent = nullptr);

    // The side ticked on each line, in the order of the conflicts.
    std::vector<MergeSide> Chosen() const;
    QTreeView* List() const { return m_list; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MergeConflictModel* m_model = nullptr;
    QTreeView* m_list = nullptr;
};
