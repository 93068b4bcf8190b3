#pragma once

struct FontSetting;
class QFont;

// Makes the faces of the default fonts drawable: Wine's "Tahoma" and
// "MS Sans Serif" lie in a folder fontconfig does not scan; and large glyphs
// cached, when called before any text is drawn. Needs a running GUI
// application; calling it again does nothing.
void RegisterPageFonts();
// Counts the registrations that changed which faces draw; what was measured
// before a change is measured again.
int PageFontsGeneration();

// The font that shows a stored font setting on this system: the stored face
// when it is installed, otherwise a face with its metrics ("Arial Narrow" as
// "Liberation Sans Narrow", "Arial Black" as the heaviest "Liberation Sans").
// Carries face, weight and style; the size is the caller's. The setting
// itself is never changed.
QFont PageFont(const FontSetting& setting);
