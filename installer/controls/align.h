#pragma once

namespace quillon::controls {

enum class TAligmentPosition { apLeft, apCenter, apRight };

}  // namespace quillon::controls
