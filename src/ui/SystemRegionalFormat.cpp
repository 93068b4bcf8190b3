#include "ui/SystemRegionalFormat.h"

#include <QLocale>

RegionalFormat RegionalFormatOf(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return RegionalFormat::German();
    RegionalFormat format;
    const QString decimal = locale.decimalPoint();
    if (decimal.size() == 1 && decimal.at(0).unicode() < 0x80)
        format.decimalSeparator = decimal.at(0).toLatin1();

    // Only the tokens the core knows survive; a four-digit year is wanted.
    QString pattern = locale.dateFormat(QLocale::ShortFormat);
    QString cleaned;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run) == c)
            ++run;
        if (c == QLatin1Char('d'))
            cleaned += QString(std::min<qsizetype>(run, 2), QLatin1Char('d'));
        else if (c == QLatin1Char('M'))
            cleaned += QString(std::min<qsizetype>(run, 2), QLatin1Char('M'));
        else if (c == QLatin1Char('y'))
            cleaned += QStringLiteral("yyyy");
        else if (!c.isLetter() && c.unicode() < 0x80 && c != QLatin1Char('\''))
            cleaned += QString(run, c);
        i += run;
    }
    if (!cleaned.isEmpty())
        format.shortDatePattern = cleaned.toStdString();

    const QString time = locale.timeFormat(QLocale::ShortFormat);
    for (const QChar c : time) {
        if (!c.isLetter() && !c.isSpace() && c.unicode() < 0x80) {
            format.timeSeparator = c.toLatin1();
            break;
        }
    }
    return format;
}

RegionalFormat SystemRegionalFormat()
{
    return RegionalFormatOf(QLocale::system());
}
