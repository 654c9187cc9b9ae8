#pragma once
// An image: a sprite by name, a colour and a fill amount (0..1, for bars and radial fills).

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

class Image : public Component {
public:
    std::string sprite;
    Color color = Color::white();

    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1.
    void setFillAmount(float v) { fillAmount_ = mathf::clamp01(v); }

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
