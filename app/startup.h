#pragma once

class QString;
class QTranslator;

// Gives the application its icon, creates the main window and then, hidden, the dialogs:
// MapaDlg, MistoDlg, HexDlg, PopisekDlg.
void CreateForms();
// Destroys them in the opposite order and clears their global pointers.
void DestroyForms();

// Puts the texts that Qt itself shows (its standard dialogs, the map windows' system menu) into
// Czech with Qt's catalogue from Qt's translations folder, or from the folder given, and makes
// Czech the default locale. Without a catalogue they stay in English and nothing is said.
// Returns the installed translator, owned by the application, or null.
QTranslator* LoadQtCatalogue();
QTranslator* LoadQtCatalogue(const QString& folder);

// Until DisplayFound, a window system that cannot be reached ends the program with a plain
// message in Czech on standard error and exit status 1, where Qt would abort; Qt's own messages
// are held back meanwhile and passed on by DisplayFound when it can be reached.
void ExpectDisplay();
void DisplayFound();
