#include "ui/PageFonts.h"

#include "settings/FontSetting.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QString>

#include <algorithm>
#include <array>

namespace {

// Debian's fonts-wine; fontconfig does not know this folder.
constexpr std::array kWineFontFiles = {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf",
                                       "/usr/share/wine/fonts/ms_sans_serif.ttf"};

struct Twin {
    const char* face;
    const char* twin;
    QFont::Weight weight;  // the face's own weight, even without bold
};

// Faces with the same advance widths, from fonts-liberation.
constexpr std::array kTwins = {
    Twin{"Arial", "Liberation Sans", QFont::Normal},
    Twin{"Arial Narrow", "Liberation Sans Narrow", QFont::Normal},
    Twin{"Arial Black", "Liberation Sans", QFont::Black},
};

// The family drawn for a stored face and that family's own weight.
struct Resolved {
    QString family;
    QFont::Weight weight = QFont::Normal;
};

// Asking fontconfig whether a face is installed costs more than drawing a
// row; a page sets its fonts hundreds of times. Registered faces change the
// answers, so registering clears it.
int g_generation = 0;

QHash<QString, Resolved>& ResolvedFaces()
{
    static QHash<QString, Resolved> faces;
    return faces;
}

const Resolved& Resolve(const QString& face)
{
    QHash<QString, Resolved>& faces = ResolvedFaces();
    auto found = faces.constFind(face);
    if (found != faces.constEnd())
        return *found;
    Resolved resolved{face};
    if (!QFontDatabase::hasFamily(face)) {
        for (const Twin& twin : kTwins) {
            if (face.compare(QLatin1String(twin.face), Qt::CaseInsensitive) == 0) {
                resolved = {QString::fromLatin1(twin.twin), twin.weight};
                break;
            }
        }
    }
    return *faces.insert(face, resolved);
}

}  // namespace

void RegisterPageFonts()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // Qt's limit of cached glyph sizes stays as it is: raised, glyphs above
    // 64 device pixels draw nothing on an image.
    // A missing file leaves fontconfig's substitute; the page is still drawn.
    for (const char* file : kWineFontFiles)
        QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    ResolvedFaces().clear();
    ++g_generation;
}

int PageFontsGeneration()
{
    return g_generation;
}

QFont PageFont(const FontSetting& setting)
{
    const Resolved& resolved = Resolve(QString::fromStdU16String(setting.name));
    QFont font(resolved.family);
    const QFont::Weight weight = resolved.weight;
    // Qt takes the nearest weight the face has: the heaviest, for Black.
    font.setWeight((setting.style & FontSetting::kBold) != 0 ? std::max(weight, QFont::Bold) : weight);
    font.setItalic((setting.style & FontSetting::kItalic) != 0);
    font.setUnderline((setting.style & FontSetting::kUnderline) != 0);
    font.setStrikeOut((setting.style & FontSetting::kStrikeOut) != 0);
    if (setting.pitch == 2)
        font.setFixedPitch(true);
    return font;
}
