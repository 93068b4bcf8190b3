#pragma once

#include "persistence/AtomicFile.h"
#include "sheet/PrintSheets.h"

#include <functional>
#include <optional>
#include <string>

class QPrinter;
class QString;
class QWidget;

// Asks where "Als PDF speichern…" writes: proposes Arbeitszeit_YYYY-MM.pdf
// for a month, Arbeitszeit_YYYY.pdf for the year (month 0), in the folder used
// last. `hook`, when set, answers in place of the dialog with the proposed
// path. Empty on Cancel.
std::optional<QString> AskPdfFileName(QWidget* parent, int year, int month,
                                      const std::function<std::optional<std::string>(const std::string&)>& hook);

// Writes the sheets to a PDF exactly as `printer` would print them: its paper,
// orientation and resolution. The PDF is made in memory and written like every
// file of the program (SaveExportFile); the message says why it failed.
WriteResult WritePdf(const QString& path, const QPrinter& printer, const DrawSheet& draw);
