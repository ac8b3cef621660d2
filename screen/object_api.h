// The application's functions on single objects, addressed by (screen,
// object id). Each does nothing and returns 0 when the screen is not live
// or no object has the id.
#pragma once

#include "objects/geometry.h"
#include "objects/handlers.h"

class Screen;

int ScrSetObjectHandler(Screen* screen, int objectId, int kind, ScrHandler handler);
int ScrEnableObject(Screen* screen, int objectId, int enable);
int ScrShowObject(Screen* screen, int objectId, int show);
// The output is untouched when the object is not found.
int ScrGetObjectRect(Screen* screen, int objectId, ScrRect* rect);
int ScrSetObjectCaption(Screen* screen, int objectId, const char* text);
// The tip shown when the pointer rests on the object; null or "" for none.
int ScrSetObjectTooltip(Screen* screen, int objectId, const char* text);
// Returns the character stored.
int ScrSetObjectMnemonic(Screen* screen, int objectId, int character);
int ScrInvalidateObject(Screen* screen, int objectId);
