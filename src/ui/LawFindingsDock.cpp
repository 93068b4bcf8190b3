/*
 * Shows the working-time law findings of the shown month in a dock, together with a count button
 * for the status bar and a checkable menu item. Follow decides visibility from three flags.
 * m_checked says a law is being checked. m_wanted is the user's wish, changed by the button, the
 * menu item, the close button and SetWanted. m_openedEmpty marks a dock opened by hand in a month
 * without findings and is cleared when the month changes. ShowFindings reads the session after
 * each page shown, updates the texts, and rebuilds the list only when the findings or the month
 * differ from what is listed.
 */
#include "ui/LawFindingsDock.h"

#include "app/TimeSheetApp.h"
#include "sheet/LawRules.h"
#include "text/TextFormats.h"

#include <QAction>
#include <QCloseEvent>
#include <QToolButton>
#include <QTreeWidget>

LawFindingsDock::LawFindingsDock(TimeSheetApp& app, QWidget* parent)
    : QDockWidget(QStringLiteral("Hinweise zum Arbeitszeitgesetz"), parent), m_app(app)
{
    setObjectName(QStringLiteral("LawFindingsDock"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::RightDockWidgetArea);

    m_list = new QTreeWidget;
    m_list->setObjectName(QStringLiteral("LawFindingsList"));
    m_list->setHeaderLabels({QStringLiteral("Datum"), QStringLiteral("Regel"), QStringLiteral("Hinweis")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAlternatingRowColors(true);
    m_list->setFocusPolicy(Qt::ClickFocus);
    // A click or an activation both choose the row's day, which is kept in column 0 under
    // Qt::UserRole.
    const auto choose = [this](QTreeWidgetItem* item) {
        if (item != nullptr)
            emit DayChosen(item->data(0, Qt::UserRole).toInt());
    };
    connect(m_list, &QTreeWidget::itemClicked, this, choose);
    connect(m_list, &QTreeWidget::itemActivated, this, choose);
    setWidget(m_list);

    m_action = new QAction(QStringLiteral("&Hinweise zum Arbeitszeitgesetz"), this);
    m_action->setObjectName(QStringLiteral("LawFindingsAction"));
    m_action->setCheckable(true);
    // The item's new check state is the wish: checked opens the dock, unchecked hides it.
    connect(m_action, &QAction::triggered, this, [this](bool open) { Toggle(open); });

    m_status = new QToolButton;
    m_status->setObjectName(QStringLiteral("LawStatus"));
    m_status->setAutoRaise(true);
    m_status->setFocusPolicy(Qt::NoFocus);
    m_status->setToolTip(QStringLiteral("Hinweise dieses Monats zeigen oder ausblenden"));
    // Opens the dock when it is hidden and hides it when it is shown.
    connect(m_status, &QToolButton::clicked, this, [this] { Toggle(isHidden()); });
    // Hidden until ShowFindings finds a checked law with findings.
    hide();
}

void LawFindingsDock::SetWanted(bool wanted)
{
    m_wanted = wanted;
    Follow();
}

void LawFindingsDock::Toggle(bool open)
{
    m_wanted = open;
    // Opening an empty list keeps it open; without this flag Follow would hide it again at once.
    m_openedEmpty = open && m_shownFindings.empty();
    Follow();
}

void LawFindingsDock::closeEvent(QCloseEvent* event)
{
    // The title bar's close button: the user's "hide".
    m_wanted = false;
    m_openedEmpty = false;
    QDockWidget::closeEvent(event);
    // Unchecked after the base close, so that the menu item no longer shows the dock as open.
    m_action->setChecked(false);
}

void LawFindingsDock::Follow()
{
    // For example, with a law checked and the dock wanted but 0 findings and no opening by hand,
    // it stays hidden; a month with 2 findings shows it.
    const bool open = m_checked && m_wanted && (!m_shownFindings.empty() || m_openedEmpty);
    setVisible(open);
    m_action->setChecked(open);
}

void LawFindingsDock::ShowFindings()
{
    const ResolvedLawCheck resolved = m_app.Session().ResolvedLawCheckOfShownMonth();
    // WorkingTimeLaw::None means no check: the button hides, the menu item is disabled, and Follow
    // hides the dock.
    m_checked = resolved.law != WorkingTimeLaw::None;
    // The status line stays for the zoom level.
    m_status->setVisible(m_checked);
    m_action->setEnabled(m_checked);
    if (m_shownYear != m_app.Session().ShownYear() || m_shownMonth != m_app.Session().ShownMonth()) {
        m_shownYear = m_app.Session().ShownYear();
        m_shownMonth = m_app.Session().ShownMonth();
        // A new month ends any by-hand opening of an empty list.
        m_openedEmpty = false;
    }
    if (!m_checked) {
        m_shownFindings.clear();
        Follow();
        return;
    }
    const std::vector<LawFinding>& findings = m_app.Session().LawFindings();
    const auto count = static_cast<int>(findings.size());
    // Which law and Land were checked, so that a wrong guess shows.
    const QString caption = QString::fromStdString(LawCheckCaption(resolved));
    m_status->setText(count == 1 ? caption + QStringLiteral(": 1 Hinweis")
                                 : caption + QStringLiteral(": %1 Hinweise").arg(count));
    setWindowTitle(QStringLiteral("Hinweise zum Arbeitszeitgesetz (") + caption + QStringLiteral(")"));
    // Typing repaints on every key; the list is rebuilt only when it changed.
    if (findings == m_shownFindings && m_listedYear == m_shownYear && m_listedMonth == m_shownMonth &&
        m_list->topLevelItemCount() == count) {
        Follow();
        return;
    }
    m_shownFindings = findings;
    m_listedYear = m_shownYear;
    m_listedMonth = m_shownMonth;
    m_list->clear();
    QList<QTreeWidgetItem*> items;
    for (const LawFinding& finding : findings) {
        const LawRuleInfo& info = InfoOf(finding.rule);
        auto* item = new QTreeWidgetItem(
            {QString::fromStdString(
                 FormatShortDate(finding.date.year, finding.date.month, finding.date.day, m_app.Format())),
             QString::fromUtf8(info.paragraph.data(), static_cast<qsizetype>(info.paragraph.size())) +
                 QStringLiteral(" [") + QString::fromUtf8(info.id.data(), static_cast<qsizetype>(info.id.size())) +
                 QStringLiteral("]"),
             QString::fromStdString(LawFindingText(finding))});
        // The day of the month goes with the row, for DayChosen.
        item->setData(0, Qt::UserRole, finding.date.day);
        // The text column may be cut short; its tooltip shows the whole text.
        item->setToolTip(2, item->text(2));
        items << item;
    }
    m_list->addTopLevelItems(items);
    // Only the date and rule columns are fitted to their contents; the text column is left as it
    // is.
    for (int column = 0; column < 2; ++column)
        m_list->resizeColumnToContents(column);
    Follow();
}
