// The two displays behind Backend, made by StartPlatform.
#pragma once

#include <memory>

#include "platform/backend.h"

std::unique_ptr<Backend> MakeHeadlessBackend();
// Null when SDL2 cannot start a video driver (no display).
std::unique_ptr<Backend> MakeSdlBackend(std::string* error);
// Forgets the script and the exhaustion count.
void ResetScript();
