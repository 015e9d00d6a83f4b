#pragma once

namespace kvarnel {

// The left chooser and pane (Memo1), and the right (Memo2); in a pass's report, its pane.
enum class Side { Left, Right };

}  // namespace kvarnel
