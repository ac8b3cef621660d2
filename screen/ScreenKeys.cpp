// The keyboard model of a screen: Tab order, the default and cancel buttons,
// radio groups moved with the arrow keys, and Alt mnemonics.
#include <cstdint>

#include "objects/RadioButtonObject.h"
#include "objects/ScreenObject.h"
#include "platform/kernel.h"
#include "platform/window.h"
#include "screen/Screen.h"
#include "screen/button_api.h"

namespace {

constexpr std::uint8_t KeyTab = 9;
constexpr std::uint8_t KeyEnter = 13;
constexpr std::uint8_t KeyEscape = 27;

enum class Direction { Forward, Backward };

// The list index after (or before) index, wrapping; from "no index" the
// walk starts at the first (or last) object.
std::int16_t StepIndex(std::int16_t index, std::int16_t count, Direction direction) {
    if (direction == Direction::Forward) return static_cast<std::int16_t>(index < 0 ? 0 : (index + 1) % count);
    return static_cast<std::int16_t>(index <= 0 ? count - 1 : index - 1);
}

// A radio button is a Tab stop only while it is the marked one of its group.
bool IsFocusStop(const Screen& screen, ScreenObject& object) {
    if (!object.CanFocus()) return false;
    RadioButtonObject* radio = AsRadioButton(&object);
    return radio == nullptr || MarkedRadioOfGroup(screen, radio->Group()) == radio;
}

// Tries every object once, starting next to the focused one and leaving it
// out; the first that qualifies is offered the focus and ends the walk,
// whether it took the focus or the move was refused. Beeps when none
// qualifies.
template <typename Qualifies>
void MoveFocus(Screen& screen, Direction direction, Qualifies&& qualifies) {
    const std::int16_t count = screen.ObjectCount();
    const ScreenObject* focused = screen.FocusedObject();
    std::int16_t index = focused != nullptr ? screen.FocusIndex() : std::int16_t{-1};
    for (std::int16_t tried = 0; tried < count; ++tried) {
        index = StepIndex(index, count, direction);
        ScreenObject* candidate = screen.ObjectAt(index);
        if (candidate == nullptr || candidate == focused) continue;
        SelectionMode mode = SelectNone;
        if (!qualifies(*candidate, mode)) continue;
        static_cast<void>(screen.SetFocusObject(candidate, mode));
        return;
    }
    MessageBeep(0);
}

void MoveToFocusStop(Screen& screen, Direction direction) {
    MoveFocus(screen, direction, [&](ScreenObject& candidate, SelectionMode& mode) {
        mode = candidate.FocusStopSelection();
        return IsFocusStop(screen, candidate);
    });
}

// The focus moves among the group's buttons; the marks stay as they are.
void MoveInRadioGroup(Screen& screen, const RadioButtonObject& focused, Direction direction) {
    const std::int8_t group = focused.Group();
    MoveFocus(screen, direction, [&](ScreenObject& candidate, SelectionMode&) {
        const RadioButtonObject* radio = AsRadioButton(&candidate);
        return radio != nullptr && radio->Group() == group && candidate.CanFocus();
    });
}

// Fires the default or cancel button when it is there, visible and
// enabled; push buttons show their pushed look first. 1 when fired.
int FireButtonById(Screen& screen, std::int8_t id) {
    if (id == -1) return 0;
    ScreenObject* button = screen.ObjectWithId(id);
    if (button == nullptr || button->HasFlag(ObjHidden | ObjDisabled)) return 0;
    button->FireAsKeyButton();
    return 1;
}

int OnEnter(Screen& screen, ScreenObject* focused) {
    if (focused != nullptr && focused->KeepsEnter()) return 0;
    if (FireButtonById(screen, screen.DefaultButtonId())) return 1;
    return focused != nullptr ? focused->EnterWithoutDefault() : 0;
}

int OnArrow(Screen& screen, ScreenObject* focused, std::uint8_t key) {
    const RadioButtonObject* radio = AsRadioButton(focused);
    if (radio == nullptr) return 0;
    const bool back = key == VK_LEFT || key == VK_UP;
    MoveInRadioGroup(screen, *radio, back ? Direction::Backward : Direction::Forward);
    return 1;
}

// Alt plus a letter: the first object with that mnemonic decides.
int OnMnemonic(Screen& screen, std::uint8_t character) {
    if (character == 0) return 0;
    ScreenObject* object = nullptr;
    for (std::int16_t i = 0; i < screen.ObjectCount() && object == nullptr; ++i) {
        ScreenObject* candidate = screen.ObjectAt(i);
        if (candidate != nullptr && candidate->Mnemonic() == character) object = candidate;
    }
    if (object == nullptr || !object->CanFocus()) return 0;
    object->ActivateByMnemonic();
    return 1;
}

}  // namespace

int Screen::Key(const ScrEvent& event) {
    ScreenObject* focused = FocusedObject();
    if (event.modifiers & EvAlt) return OnMnemonic(*this, event.character);
    // Only an arrow key press moves among radio buttons; the typed "%",
    // "&", "'" and "(" share their codes and are ordinary characters.
    if (event.arrowKey) return OnArrow(*this, focused, event.character);
    switch (event.character) {
    case KeyTab:
        MoveToFocusStop(*this, (event.modifiers & EvShift) ? Direction::Backward : Direction::Forward);
        return 1;
    case KeyEnter: return OnEnter(*this, focused);
    case KeyEscape: return FireButtonById(*this, CancelButtonId());
    default: break;
    }
    if (focused != nullptr && focused->FilterKey(event.character) == 0) return 1;
    return 0;
}
