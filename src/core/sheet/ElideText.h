#pragma once

#include <string>
#include <string_view>

class PageCanvas;

// Fits a UTF-8 text into maxWidth pixels of the canvas's current font. The
// whole text when it fits; otherwise the longest start that fits together with
// a trailing "…"; an empty text when not even "…" fits. Cuts only between code
// points.
std::string ElideText(PageCanvas& canvas, std::string_view text, int maxWidth);

// As ElideText, but keeps the end of the text behind a leading "…": a text
// being typed shows where the typing goes on.
std::string ElideTextStart(PageCanvas& canvas, std::string_view text, int maxWidth);
