// What a press of a list button reaches beyond its own dialogs: the run of
// the conversion it asked for, and the notes that tell how that ended. The
// shell hands the main screen the program's own, or one that RunShell was
// given, which may pass on to the program's own. Owned by whoever runs the
// shell, for as long as the main screen is up.
#pragma once

#include <cstdint>

#include "app/conversion.h"
#include "convert/ConversionTypes.h"

class PressServices {
public:
    // Runs kind's list with the press's choices (paths, job cards, the
    // item accounts); the run carries its report when it converted.
    [[nodiscard]] virtual ConversionRun Convert(ListKind kind, const ConversionRequest& choices) = 0;
    // Shows a note that tells a run's outcome, with ScrMessageBox's flags;
    // returns its answer.
    virtual int TellOutcome(std::uint16_t flags, const char* text) = 0;

protected:
    ~PressServices() = default;
};

// The engine under the wait window, and message boxes.
class ProgramPressServices final : public PressServices {
public:
    [[nodiscard]] ConversionRun Convert(ListKind kind, const ConversionRequest& choices) override;
    int TellOutcome(std::uint16_t flags, const char* text) override;
};
