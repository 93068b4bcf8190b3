#pragma once

class QCoreApplication;

// Installs Qt's own German translations, so that standard buttons and dialogs
// read "Ja", "Nein", "Abbrechen". Returns false when they are not installed.
bool InstallGermanTranslations(QCoreApplication& app);
