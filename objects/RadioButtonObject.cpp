/*
 * Loads, saves and creates a radio button and keeps its group exclusive each time one fires. The
 * group number alone ties buttons together, wherever they stand among the screen's objects.
 */
#include "objects/RadioButtonObject.h"

#include "platform/controls.h"
#include "support/ResourceStream.h"

int RadioButtonObject::Read(ResourceStream& stream) {
    if (!ScreenObject::Read(stream)) return 0;
    // Older screens have no group byte: every radio button is in group 0.
    if (ScreenVersion() < 3) return 1;
    std::uint8_t pad = 0;
    int ok = stream.ReadInt8(m_group);
    // The second byte is read only to move the stream on; Write puts a 0 there.
    ok &= stream.ReadUInt8(pad);
    return ok;
}

int RadioButtonObject::Write(ResourceStream& stream) {
    if (!ScreenObject::Write(stream)) return 0;
    if (!stream.WriteInt8(m_group)) return 0;
    return stream.WriteUInt8(0);
}

int RadioButtonObject::CreateControl() {
    if (!ScreenObject::CreateControl()) return 0;
    // BS_RADIOBUTTON does not check itself on a click, so MarkWithinGroup has to set the marks.
    return CreateWindowed(StandardSpec("BUTTON", BS_RADIOBUTTON));
}

std::int16_t RadioButtonObject::Fire(ScrWord a, ScrWord b, ScrWord c, ScrWord d) {
    // Marked first, so that the handler already sees the new choice.
    MarkWithinGroup();
    return ButtonObject::Fire(a, b, c, d);
}

void RadioButtonObject::MarkWithinGroup() {
    const ObjectHost& screen = OwnerScreen();
    for (std::int16_t i = 0; i < screen.ObjectCount(); ++i) {
        RadioButtonObject* radio = AsRadioButton(screen.ObjectAt(i));
        // If 10, 11 and 12 share a group and 11 fires, they get 0, 1 and 0.
        if (radio != nullptr && radio->Group() == m_group) radio->SetCheck(radio->Id() == Id() ? 1 : 0);
    }
}

RadioButtonObject* AsRadioButton(ScreenObject* object) {
    if (object == nullptr || object->TypeCode() != ObjectType::RadioButton) return nullptr;
    return static_cast<RadioButtonObject*>(object);
}
