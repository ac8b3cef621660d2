// The application's functions on edit fields, addressed by (screen, object
// id). Each does nothing and returns 0 when the screen is not live, no
// object has the id, or the object is no edit field.
#pragma once

class Screen;

// Stores a value from data (size bytes; text zero-terminated) and shows it.
// Returns 0.
int ScrSetObjectText(Screen* screen, int objectId, const void* data, int size);
// Commits the field silently and copies its value into out (size bytes);
// text that does not parse gives zeros. 1 when the field was found.
int ScrGetObjectText(Screen* screen, int objectId, void* out, int size);
// Empties the field's value and shows it. Returns 0.
int ScrClearObjectText(Screen* screen, int objectId);
// Stores the border style (BorderNone, BorderNormal, BorderGrey) and
// repaints the frame; 1 when the field was found.
int ScrSetFieldBorder(Screen* screen, int objectId, int border);
