#pragma once

#include <cstddef>

// The main window's commands, one for each action of its action list and in the list's
// order, which is the order shortcuts are matched in. Each is named as its action is.
enum class Command {
    act_MaxFont,
    FontEdit1,
    FileExit1,
    EditCopy1,
    EditPaste1,
    EditSelectAll1,
    act_Clear,
    act_Google,
};

inline constexpr std::size_t kCommandCount = std::size_t(Command::act_Google) + 1;
