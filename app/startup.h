#pragma once

// Gives the application its icon, creates the main window and then, hidden, the dialogs:
// MapaDlg, MistoDlg, HexDlg, PopisekDlg.
void CreateForms();
// Destroys them in the opposite order and clears their global pointers.
void DestroyForms();
