#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

class QColor;
class QString;
class QFont;
class QGridLayout;
class QLabel;
class QListWidget;
class QMenu;
class QTabWidget;
class QToolButton;
class QWidget;
class TimeSheetApp;
struct OwnHoliday;
struct SettingDeclaration;
struct Settings;

// How the settings pages name the setting `name` ("Stundenlohn",
// "Schriftart Tabelle", "Feiertage"); not always one setting's alone. The
// name itself when no page shows it.
QString SettingCaption(std::string_view name);

// The six settings pages. Each control shows one field of the version of
// the core's settings valid in the shown month and writes it back on every
// change; the month page picks the change up at its next drawing. A change
// that the core asks about (a version that also holds earlier months) waits
// while its box is being typed into, and is asked once the box is left.
class SettingsPages : public QObject {
    Q_OBJECT
public:
    // The controls show nothing until LoadControlsFromSettings and
    // LoadHolidayTexts, once the document is read.
    SettingsPages(TimeSheetApp& app, QTabWidget* pageControl);

    // After a load: every control shows the value of its field again.
    void LoadControlsFromSettings();
    // The holiday list shows the app's entry texts (with their dates).
    void LoadHolidayTexts();
    // After the shown month changed: the pages show its version, when that
    // is another one.
    void FollowShownMonth();

    // Tests answer the font and colour dialogs through these: they may change
    // the font or colour and answer OK. Unset, the real dialogs are shown.
    std::function<bool(QFont& font)> fontDialogHook;
    std::function<bool(QColor& color)> colorDialogHook;
    // And "Eigener Feiertag": the holiday as the user leaves it, or nullopt
    // for "Abbrechen".
    std::function<std::optional<OwnHoliday>(const OwnHoliday& shown)> ownHolidayDialogHook;

signals:
    void SettingChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding {
        std::function<void()> load;  // field -> control, signals blocked
    };

    // Keeps a control and a settings field in step: the control's change
    // signal writes the field (not while loading), and a load shows the field.
    template <typename T, typename Widget, typename Signal, typename ToField, typename Show>
    void Bind(Widget* widget, Signal changed, const SettingDeclaration& setting, ToField toField, Show show);
    // A change of `setting` from `control` (null: no box being typed into).
    void Change(QWidget* control, const SettingDeclaration& setting, std::function<void(Settings&)> apply);
    // The box was left: a change waiting for the question is asked now.
    void ControlLeft(QWidget* control);
    void AfterChange();
    // The version whose values the controls show.
    const Settings& ShownSettings() const;

    QWidget* BuildPage(int page);
    void AddFontButtons(QGridLayout* grid, int& row);
    QWidget* BuildHolidayGroup();
    void FitHolidayList();
    QWidget* BuildVersionLine();
    void ShowVersions();
    void ChooseFont(int index);
    void ChooseFontColor(int index);
    // The own holidays: the list's entries below the 30, and their buttons.
    void ShowOwnHolidays();
    std::optional<OwnHoliday> AskOwnHoliday(const OwnHoliday& shown);
    void AddOwnHoliday();
    void EditOwnHoliday();
    void RemoveOwnHoliday();
    // The own holiday selected in the list, as its position among them.
    std::optional<std::size_t> SelectedOwnHoliday() const;

    struct Pending {
        const SettingDeclaration* setting;
        std::function<void(Settings&)> apply;
    };

    TimeSheetApp& m_app;
    QTabWidget* m_pageControl;
    bool m_loading = false;
    QListWidget* m_feiertageList = nullptr;
    std::vector<Binding> m_bindings;
    std::map<QWidget*, Pending> m_pending;
    // "Gültig ab: 01/2000", "Neue Gültigkeit ab diesem Monat…" and the list
    // of versions, at the top of the versioned page shown.
    QWidget* m_versionLine = nullptr;
    QLabel* m_validFrom = nullptr;
    QToolButton* m_versionsButton = nullptr;
    QMenu* m_versionsMenu = nullptr;
    std::vector<QWidget*> m_versionedPages;  // the tabs whose settings have versions
    // The scroll area of each page not yet shown, and the page it gets then.
    std::map<QObject*, QWidget*> m_unplaced;
    // What FollowShownMonth last showed: version index, its first month, count.
    std::size_t m_shownIndex = 0;
    int m_shownFrom = 0;
    std::size_t m_shownCount = 0;
};
