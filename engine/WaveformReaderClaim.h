#pragma once

#include <atomic>
#include <cstdint>

/** Which waveform display reads the processor's WaveformFifo. The ring has a single consumer:
    two displays of two open editors taking records in turn would each show half the audio.

    Each display draws an id and asks at every refresh whether it is the reader. A display that
    comes on screen takes the claim (the newest shown display reads); a shown display takes it
    from a holder that is not shown (hidden or never shown); a display that is not shown takes
    it only when nobody holds it. A closing display gives it up. Lock-free: one atomic word holds
    the holder's id and whether it is shown. The audio thread never looks at it. */
class WaveformReaderClaim
{
public:
    using Id = std::uint32_t;

    /** A fresh id, never 0 (0 means nobody holds the claim). */
    Id newReaderId() noexcept
    {
        Id id = 0;

        while (id == 0)
            id = nextId.fetch_add (1) + 1;

        return id;
    }

    /** True when the display id is the one to read, taking the claim when it may. */
    bool update (Id id, bool showing, bool cameOnScreen) noexcept
    {
        const Word mine = wordFor (id, showing);
        Word current = holder.load();

        for (;;)
        {
            const Id holderId = idOf (current);
            const bool holderShown = (current & shownBit) != 0;

            if (! (holderId == 0 || holderId == id || cameOnScreen || (showing && ! holderShown)))
                return false;

            if (current == mine || holder.compare_exchange_weak (current, mine))
                return true;
        }
    }

    /** Gives the claim up, only if id holds it. */
    void release (Id id) noexcept
    {
        Word current = holder.load();

        while (idOf (current) == id && id != 0)
            if (holder.compare_exchange_weak (current, 0))
                return;
    }

    bool isHeldBy (Id id) const noexcept { return id != 0 && idOf (holder.load()) == id; }

private:
    using Word = std::uint64_t;
    static constexpr Word shownBit = 1;

    static Word wordFor (Id id, bool showing) noexcept { return (static_cast<Word> (id) << 1) | (showing ? shownBit : 0); }
    static Id idOf (Word word) noexcept { return static_cast<Id> (word >> 1); }

    std::atomic<Id> nextId { 0 };
    std::atomic<Word> holder { 0 };

    static_assert (std::atomic<Word>::is_always_lock_free);
};
