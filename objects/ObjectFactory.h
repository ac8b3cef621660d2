// Makes the object of a record's type code for its screen.
#pragma once

#include <cstdint>
#include <memory>

class ObjectHost;
class ScreenObject;

// Null for a code without a type.
std::unique_ptr<ScreenObject> MakeObjectOfType(std::int16_t typeCode, ObjectHost& screen);
