#pragma once

#include <cstdint>

namespace game {

// The panel styles; a value's name is the name of the panel's resource template.
enum class RateBoxes : int32_t { RateBoxUI01 = 0, RateBoxUI02 = 1, RateBoxUI03 = 2 };

// "RateBoxUI01", "RateBoxUI02" or "RateBoxUI03".
inline const char* TemplateNameOf(RateBoxes style) {
    switch (style) {
        case RateBoxes::RateBoxUI01:
            return "RateBoxUI01";
        case RateBoxes::RateBoxUI02:
            return "RateBoxUI02";
        case RateBoxes::RateBoxUI03:
            return "RateBoxUI03";
    }
    return "RateBoxUI01";
}

}  // namespace game
