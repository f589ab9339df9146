#pragma once

/** The word the editor leaves for the engine to start, stop or clear learning. The processor
    stores it into an atomic int; the engine exchanges that with none once per block, so every
    command is acted on exactly once. */
enum class LearnCommand : int
{
    none = 0,
    start = 1,
    stop = 2,
    clear = 3
};
