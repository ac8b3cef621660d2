// The images of a picture (an SCRB definition): the bitmap of the same id,
// the greyed outline derived from it, and drawing either. The images are
// made when a picture button first needs them and stay with the picture.
#pragma once

#include "objects/geometry.h"
#include "platform/types.h"

class PictureObject;

// Loads the bitmap resource of module with the picture's id unless it is
// loaded; 1 when the picture then has it.
[[nodiscard]] int NormalImage(PictureObject& picture, HINSTANCE module);
// Derives the etched outline from the normal image unless it was made;
// 1 when the picture then has it.
[[nodiscard]] int DisabledImage(PictureObject& picture, HINSTANCE module);
// Copies the image (the disabled one when disabled is nonzero) at its own
// size with its top-left pixel at the rectangle's top-left; 0 when the
// image cannot be had or a step fails.
[[nodiscard]] int DrawPicture(PictureObject& picture, HINSTANCE module, HDC dc, const ScrRect& rect,
                              int disabled);
