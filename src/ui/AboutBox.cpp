/*
 * Builds the fixed-size Info dialog in the constructor: a raised, tinted panel holds the picture
 * on the left and a column of texts on the right, with OK centred below it. The notice line gets
 * the year passed in, or the current year when that is zero or less, and is kept in m_notice so
 * that Notice() can reach it. The labels are made without a parent and belong to the dialog once
 * the layouts holding them are set on it and on the panel.
 */
#include "ui/AboutBox.h"

#include <QDate>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Gives the label an object name so it can be looked up by it; wrapping stays off unless asked
// for, keeping short texts on one line.
QLabel* MakeLabel(const char* name, const QString& text, bool wrap = false)
{
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(wrap);
    return label;
}

}  // namespace

AboutBox::AboutBox(QWidget* parent, int year) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Info"));
    // With a fixed size the layouts only arrange the widgets inside it and the user cannot resize
    // the dialog.
    setFixedSize(664, 453);
    // The dialog's own face, small enough for the notice to stay on one line.
    QFont face(QStringLiteral("MS Sans Serif"));
    face.setPixelSize(11);
    setFont(face);

    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    // Without this the panel would not paint the Window colour set below.
    panel->setAutoFillBackground(true);
    QPalette colours = panel->palette();
    // The colours go on the panel's own palette, so the labels inside take the tint and black text
    // as well.
    colours.setColor(QPalette::Window, QColor(240, 202, 166));
    colours.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(colours);

    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("ProgramIcon"));
    picture->setPixmap(QPixmap(QStringLiteral(":/rerareraveded/about.jpg")));
    // Fixed to the picture's size so the layout can neither stretch nor squeeze it.
    picture->setFixedSize(306, 322);

    auto* product = MakeLabel("ProductName", QStringLiteral("PELVORN Rerareraveded"));
    QFont heading(QStringLiteral("Arial Narrow"));
    heading.setPixelSize(24);
    heading.setBold(true);
    product->setFont(heading);

    // The year goes where the notice holds "XXXX", once, at creation.
    QString notice = QStringLiteral("Copyright © XXXX PELVORN. Alle Rechte vorbehalten.");
    if (year <= 0)
        year = QDate::currentDate().year();
    // indexOf gives -1 when the placeholder is missing, and the notice then stays as written;
    // replace swaps exactly its four characters.
    const qsizetype at = notice.indexOf(QStringLiteral("XXXX"));
    if (at >= 0)
        notice.replace(at, 4, QString::number(year));
    m_notice = MakeLabel("NoticeLabel", notice);

    auto* comments = MakeLabel("Comments",
                               QStringLiteral("PELVORN Software, Kleine Werkstatt für Alltagsprogramme\n"
                                              "Kontakt: info@pelvorn.example.org"),
                               true);
    auto* slogan = MakeLabel("Label1", QStringLiteral("Ihre Zeit, übersichtlich Monat für Monat."));
    QFont bold = slogan->font();
    bold.setBold(true);
    slogan->setFont(bold);
    auto* history = MakeLabel("Label2",
                              QStringLiteral("Seit über zwanzig Jahren schreibt PELVORN kleine, "
                                             "verlässliche Programme für Büro und Werkstatt."),
                              true);
    auto* range = MakeLabel("Label3",
                            QStringLiteral("Zu unseren Programmen gehören Helfer für Zeiterfassung, "
                                           "Urlaubsplanung und einfache Abrechnungen. Alle Programme, "
                                           "Neuigkeiten und Hilfe finden Sie auf unserer Webseite:"),
                            true);

    // QStringLiteral needs a string literal, so RERA_WEB_ADDRESS has to be defined as one when
    // building.
    const QString address = QStringLiteral(RERA_WEB_ADDRESS);
    auto* web = new QPushButton(address);
    web->setObjectName(QStringLiteral("BitBtnXP1"));
    // Not an auto-default button, so Enter triggers OK rather than opening the address.
    web->setAutoDefault(false);
    web->setCursor(Qt::PointingHandCursor);
    // Whether a browser could be started is not looked at; the dialog stays open.
    connect(web, &QPushButton::clicked, this, [address] { QDesktopServices::openUrl(QUrl(address)); });

    auto* texts = new QVBoxLayout;
    texts->addWidget(product);
    texts->addWidget(m_notice);
    texts->addSpacing(8);
    texts->addWidget(comments);
    texts->addSpacing(8);
    texts->addWidget(slogan);
    texts->addWidget(history);
    texts->addSpacing(8);
    texts->addWidget(range);
    texts->addWidget(web, 0, Qt::AlignLeft);
    // The stretch takes the spare height so the texts stay at the top of the panel.
    texts->addStretch(1);

    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->addWidget(picture, 0, Qt::AlignTop);
    // Stretch 1 gives the text column all the width the picture does not use.
    panelLayout->addLayout(texts, 1);

    auto* ok = new QPushButton(tr("OK"));
    ok->setObjectName(QStringLiteral("BitBtn1"));
    // As the default button, OK answers Enter and closes the dialog with accept.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    // The panel takes all spare height, leaving OK at its natural size at the bottom.
    layout->addWidget(panel, 1);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}
