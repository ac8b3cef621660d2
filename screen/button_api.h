// The application's functions on buttons, addressed by (screen, object id):
// the default button, radio groups and check marks. Each does nothing when
// the screen is not live or no object of the right kind has the id.
#pragma once

class RadioButtonObject;
class Screen;

// Sets or clears the default style of the push button; the screen's
// default button becomes this id, or none when it was this id. 1, or 0
// when the screen or object is missing.
int ScrSetDefaultButton(Screen* screen, int objectId, int isDefault);
// The radio button's group, or -1.
int ScrGetRadioGroup(Screen* screen, int objectId);
// The id of the first marked radio button of the group in list order; 0
// when none is marked or the screen is not live (so radio ids are never 0).
int ScrGetRadioSelection(Screen* screen, int group);
// Marks the radio button and clears every other one of its group, hidden
// and disabled ones included. 1, or 0 when missing.
int ScrSelectRadio(Screen* screen, int objectId);
// The button's check mark; 0 when missing.
int ScrGetCheck(Screen* screen, int objectId);
// 1, or 0 when missing.
int ScrSetCheck(Screen* screen, int objectId, int checked);

// The first radio button of the group in list order whose mark is set, or
// null; the marked button is the group's only Tab stop.
RadioButtonObject* MarkedRadioOfGroup(const Screen& screen, int group);
