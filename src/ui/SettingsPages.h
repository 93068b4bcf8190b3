#pragma once

#include <QObject>

#include <functional>
#include <string_view>
#include <vector>

class QColor;
class QString;
class QFont;
class QGridLayout;
class QListWidget;
class QTabWidget;
class QWidget;
class TimeSheetApp;

// How the settings pages name the setting `name` ("Stundenlohn",
// "Schriftart Tabelle", "Feiertage"); not always one setting's alone. The
// name itself when no page shows it.
QString SettingCaption(std::string_view name);

// The five settings pages. Each control shows one field of the core's
// TSettings and writes it back on every change; the month page picks the
// change up at its next drawing.
class SettingsPages : public QObject {
    Q_OBJECT
public:
    SettingsPages(TimeSheetApp& app, QTabWidget* pageControl);

    // After a load: every control shows the value of its field again.
    void LoadControlsFromSettings();
    // The holiday list shows the app's entry texts (with their dates).
    void LoadHolidayTexts();

    // Tests answer the font and colour dialogs through these: they may change
    // the font or colour and answer OK. Unset, the real dialogs are shown.
    std::function<bool(QFont& font)> fontDialogHook;
    std::function<bool(QColor& color)> colorDialogHook;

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
    template <typename Widget, typename Signal, typename Field, typename ToField, typename Show>
    void Bind(Widget* widget, Signal changed, Field field, ToField toField, Show show);

    QWidget* BuildPage(int page);
    void AddFontButtons(QGridLayout* grid, int& row);
    QWidget* BuildHolidayGroup();
    void ChooseFont(int index);
    void ChooseFontColor(int index);

    TimeSheetApp& m_app;
    QTabWidget* m_pageControl;
    bool m_loading = false;
    QListWidget* m_feiertageList = nullptr;
    std::vector<Binding> m_bindings;
};
