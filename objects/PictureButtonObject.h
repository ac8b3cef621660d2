// PictureButtonObject: an owner-drawn push button showing an SCRB picture
// inside a three-dimensional bevel. The screen's window procedure calls its
// drawing when the platform asks the owner to draw the button.
#pragma once

#include <cstdint>

#include "objects/PushButtonObject.h"

class PictureButtonObject final : public PushButtonObject {
public:
    // Drawing states, from the platform's draw request.
    enum DrawState : int { Normal = 0, Pressed = 1, Disabled = 2 };

    explicit PictureButtonObject(ObjectHost& screen) : PushButtonObject(screen) {}

    ObjectType TypeCode() const override { return ObjectType::PictureButton; }
    [[nodiscard]] int Read(ResourceStream& stream) override;
    [[nodiscard]] int Write(ResourceStream& stream) override;
    [[nodiscard]] int CreateControl() override;

    // The bevel of the state and the picture inside it; a cross on button
    // face when the picture is missing or cannot be drawn.
    void DrawButton(HDC dc, const ScrRect& rect, int state);
    // The dotted focus rectangle 3 pixels inside (1 right and down when
    // pressed); drawn by exclusive-or, so a second call erases it.
    void DrawFocus(HDC dc, const ScrRect& rect, int state);
    // The whole button, or only its focus, as the draw request asks.
    int DrawItem(const DRAWITEMSTRUCT& item) override;
    // Without the pushed look of push buttons.
    void FireAsKeyButton() override { static_cast<void>(Fire(0, 0, 0, 0)); }

    std::int16_t PictureId() const { return m_pictureId; }

private:
    std::int16_t m_pictureId = 0;
};
